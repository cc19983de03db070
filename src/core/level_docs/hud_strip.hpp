#pragma once

// The in-level status bar of "hud.json".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/reader.hpp"

namespace orv2::level_docs {

struct HudStrip {
  std::vector<std::uint8_t> template_tiles;  // "template": tile number per 8-pixel column (20)
  std::uint8_t window_x = 0;                 // window position register x as the game sets it (7)
  std::uint8_t window_y = 0;                 // window line where the bar starts (136)
  // Template columns receiving the ten digit cells, in fill order; only the first ten are used
  // and a column past the template receives nothing.
  std::vector<std::uint8_t> digit_columns;

  bool operator==(const HudStrip&) const = default;
};

json::JsonResult<void> read_json(const json::Node& node, HudStrip& out);
json::Value write_json(const HudStrip& strip);

json::JsonResult<HudStrip> read_hud_strip(std::string_view text);
std::string write_hud_strip(const HudStrip& strip);

}  // namespace orv2::level_docs
