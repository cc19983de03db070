#pragma once

// A start point as the level manifests and the level recipes store it: y before x.

#include <cstdint>

#include "core/json/reader.hpp"

namespace orv2::level_docs {

struct LevelStart {
  std::uint16_t vello_y = 0;   // the player's start y, pixels
  std::uint16_t vello_x = 0;   // the player's start x, pixels
  std::uint16_t camera_y = 0;  // the camera's start y (centre of the screen), pixels
  std::uint16_t camera_x = 0;  // the camera's start x (centre of the screen), pixels

  bool operator==(const LevelStart&) const = default;
};

json::JsonResult<void> read_json(const json::Node& node, LevelStart& out);
json::Value write_json(const LevelStart& start);

}  // namespace orv2::level_docs
