#pragma once

// A level recipe: how one level is rebuilt as a larger "expanded" level (its size, the fill of
// its empty cells, rectangles of the loaded layout moved elsewhere, painted cells, per-screen lock
// bits and scene numbers, placed spawns and start points). Recipes are texts built into the
// program; their readers reject unknown keys, except inside the nested start points.
//
// Units: cells (one metatile per cell, 16 x 16 per screen), screens, and pixels (16 per cell);
// spawn records and start points are in pixels.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/json/reader.hpp"
#include "core/level_docs/level_layout.hpp"
#include "core/level_docs/level_start.hpp"
#include "core/level_docs/spawn_record.hpp"

namespace orv2::level_docs {

inline constexpr std::string_view kRecipeSchema = "orv2-expanded-level/1";

using CellPair = std::array<std::uint16_t, 2>;  // [x, y] or [width, height]

struct RegionMove {
  CellPair from{};  // top-left cell [x, y] of the source rectangle in the loaded layout
  CellPair size{};  // [width, height] in cells
  CellPair to{};    // top-left cell [x, y] of the destination in the expanded level

  bool operator==(const RegionMove&) const = default;
};

struct ScreenEdit {
  CellPair at{};                      // the screen [x, y], in screens
  std::optional<std::uint8_t> locks;  // the screen's lock bits (0..15)
  std::optional<std::uint8_t> scene;  // the screen's scene number

  bool operator==(const ScreenEdit&) const = default;
};

struct SpawnPlacement {
  std::uint64_t index = 0;  // position in the level's spawn records
  std::uint16_t x = 0;      // new x, pixels
  std::uint16_t y = 0;      // new y, pixels

  bool operator==(const SpawnPlacement&) const = default;
};

// Paint "fill": one id over a rectangle.
struct PaintFill {
  CellPair at{};        // top-left cell [x, y] in the expanded level
  CellPair size{};      // [width, height] in cells
  std::uint8_t id = 0;  // metatile written into every cell

  bool operator==(const PaintFill&) const = default;
};

// Paint "cells": rows of ids.
struct PaintCells {
  CellPair at{};                  // top-left cell [x, y] in the expanded level
  std::uint16_t width = 0;        // cells per row
  std::vector<std::uint8_t> ids;  // row by row from the top, each row left to right

  bool operator==(const PaintCells&) const = default;
};

// Cells written with given ids; tagged by "op" in the text ("fill" or "cells").
struct Paint {
  using Fill = PaintFill;
  using Cells = PaintCells;

  std::variant<Fill, Cells> op;

  bool operator==(const Paint&) const = default;
};

// What a recipe edits, taken from a level.
struct RecipeInput {
  std::vector<std::uint8_t> cells;         // the level's layout cells
  CellPair size{};                         // the layout's [width, height] in screens
  std::vector<std::uint8_t> edge;          // screen edge map; empty when the level has none
  std::vector<std::uint8_t> scene;         // scene map; empty when the level has none
  std::vector<SpawnRecord> spawns;         // the manifest's spawn records
  LevelStart start;                        // the manifest header's start
  std::optional<LevelStart> secret_start;  // the manifest's secret entry
};

// What a recipe makes.
struct ExpandedLevel {
  LevelLayout layout;                      // W x H screens, geometry (W, H, 0xFFFF, 0)
  std::vector<std::uint8_t> edge;          // W x H lock bytes
  std::vector<std::uint8_t> scene;         // W x H scene numbers
  std::vector<SpawnRecord> spawns;         // as many as the input, in non-decreasing x
  LevelStart start;                        // the player's and camera's start
  std::optional<LevelStart> secret_start;  // the secret entry's start

  bool operator==(const ExpandedLevel&) const = default;
};

struct LevelRecipe {
  std::string schema;                      // "orv2-expanded-level/1", checked when applied
  std::uint8_t level_id = 0;               // the level the recipe belongs to
  std::vector<std::string> sources;        // layout ids the recipe was written for
  CellPair world{};                        // [width, height] of the expanded level, screens
  std::uint8_t fill = 0;                   // metatile of every cell nothing else sets
  std::vector<RegionMove> moves;           // rectangles moved, in order
  std::vector<Paint> paint;                // cells painted, in order
  std::vector<ScreenEdit> screens;         // per-screen lock bits and scenes, in order
  std::vector<SpawnPlacement> spawns;      // spawn records placed, in order
  std::optional<LevelStart> start;         // the expanded level's start
  std::optional<LevelStart> secret_start;  // the start used by the secret entry
  bool open_camera = false;                // lock bits from each screen's place at the border

  bool operator==(const LevelRecipe&) const = default;

  // Builds the expanded level; errors begin "level {:02X} recipe: ".
  std::expected<ExpandedLevel, std::string> apply(const RecipeInput& input) const;
};

json::JsonResult<void> read_json(const json::Node& node, RegionMove& out);
json::JsonResult<void> read_json(const json::Node& node, ScreenEdit& out);
json::JsonResult<void> read_json(const json::Node& node, SpawnPlacement& out);
json::JsonResult<void> read_json(const json::Node& node, Paint& out);
json::JsonResult<void> read_json(const json::Node& node, LevelRecipe& out);

// Reads a recipe's text; no check beyond the field rules is made.
json::JsonResult<LevelRecipe> read_level_recipe(std::string_view text);

// The 64-bit FNV-1a hash of the cells as 16 lower-case hexadecimal digits.
std::string layout_id(std::span<const std::uint8_t> cells);

}  // namespace orv2::level_docs
