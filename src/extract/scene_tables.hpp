#pragma once

// The tables the level and scene step cuts before the levels: the scene tile sets a script swaps
// in, the boss arena's layout, the boss spawn definitions, and the overworld's node, walk and
// node-record tables. Pure functions of the image bytes; the step writes what they give.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "core/json/document.hpp"
#include "core/scene/tileset.hpp"
#include "extract/levels_index.hpp"

namespace orv2::extract {

struct SceneTilesets {
  scene::Tilesets document;           // "scenes/tilesets.json"
  std::vector<TilesetMapPair> pairs;  // (Level_TileMap, entry) per entry, in entry order
};

// The 7 swaps. Failures: "$25AF index {}: a source address is outside $4000-$7FFF", the
// Level_TileMap texts, and the reads' "{label} truncated at ROM $xxxxx".
std::expected<SceneTilesets, std::string> build_scene_tilesets(std::span<const std::uint8_t> image);

// The decoded arena layout (0x3000 bytes). Failures: "$42F0[3] in bank 19 = $xxxx, outside
// $4000-$7FFF", "arena layout truncated at ROM $xxxxx", the layout decoder's texts.
std::expected<std::vector<std::uint8_t>, std::string> decode_arena_layout(
    std::span<const std::uint8_t> image);

// "scenes/boss_spawns.json": 9 objects {count, def_index, hits, obj0_def, sprite, sub_obj_defs}.
std::expected<json::Value, std::string> build_boss_spawns(std::span<const std::uint8_t> image);

// "map/nodes.bin": the node levels, node slots and masks joined (302 bytes).
std::expected<std::vector<std::uint8_t>, std::string> join_map_nodes(std::span<const std::uint8_t> image);

// "map/walk.bin": the walk pointer table and the streams behind it. Failures: "walk stream at
// $xxxx ran past the end of the ROM", "walk stream at $xxxx has no terminator", "walk stream
// region ends at $xxxxx, past the ROM".
std::expected<std::vector<std::uint8_t>, std::string> cut_walk_table(std::span<const std::uint8_t> image);

// "map/node_records.bin": 128 records of 8 bytes whose bytes 6 and 7 are zero, followed by 8
// bytes that must not look like one more.
std::expected<std::vector<std::uint8_t>, std::string> read_node_records(std::span<const std::uint8_t> image);

}  // namespace orv2::extract
