#pragma once

// The scenery document: decorative metatiles placed around (or inside) a grid of cells, either as
// rectangles filled with a repeated pattern (the fills form, format "orv2-scenery/2") or as single
// cells (the paints form, without a format).

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "core/json/reader.hpp"

namespace orv2::scenery {

inline constexpr std::string_view kSceneryFormat = "orv2-scenery/2";

struct SceneryFill {
  std::array<std::int16_t, 2> at{};     // x, y of the top-left cell
  std::array<std::uint16_t, 2> size{};  // width, height in cells
  // Rows of metatile ids, repeated over the rectangle in both directions.
  std::vector<std::vector<std::uint8_t>> tiles;

  bool operator==(const SceneryFill&) const = default;
};

struct SceneryPaint {
  std::int16_t x = 0;         // the cell's x
  std::int16_t y = 0;         // the cell's y
  std::uint8_t metatile = 0;  // the metatile id placed there

  bool operator==(const SceneryPaint&) const = default;
};

struct SceneryData {
  std::optional<std::string> format;  // "orv2-scenery/2" for the fills form, none for paints
  std::vector<SceneryFill> fills;     // the rectangles, in order (defaulted: empty)
  std::vector<SceneryPaint> paints;   // the single cells, in order (defaulted: empty)

  bool operator==(const SceneryData&) const = default;
};

enum class SceneryForm { Fills, Paints };

// The form of a read document, or the message of the rule it breaks.
std::expected<SceneryForm, std::string> scenery_form(const SceneryData& data);

json::JsonResult<void> read_json(const json::Node& node, SceneryFill& out);
json::JsonResult<void> read_json(const json::Node& node, SceneryPaint& out);
json::JsonResult<void> read_json(const json::Node& node, SceneryData& out);
json::Value write_json(const SceneryFill& fill);
json::Value write_json(const SceneryPaint& paint);
json::Value write_json(const SceneryData& data);

}  // namespace orv2::scenery
