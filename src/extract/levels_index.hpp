#pragma once

// "levels/index.json": a table of contents of the 32 levels and the 28 tileset maps, written
// for people and tools; nothing in the program reads it back. Also the usage lists from which
// the tileset-map rows are built.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/json/document.hpp"
#include "extract/cartridge_map.hpp"

namespace orv2::extract {

struct LevelIndexEntry {
  std::uint8_t level_id = 0;           // level index 0..31
  std::string header_label;            // "Level_Header_NN", NN = index + 1
  std::uint8_t tileset_map_index = 0;  // the level's Level_TileMap number
  std::string graphics_file;           // file of the level's tileset graphics
  std::string layout_file;             // "levelNN.decompressed.bin"
  std::uint32_t spawn_count = 0;       // spawn records of the level

  bool operator==(const LevelIndexEntry&) const = default;
};

struct TilesetMapIndexEntry {
  std::uint8_t index = 0;                      // map number 1..28
  std::string file;                            // "tilemaps/mappings/NN.bin"
  std::vector<std::uint8_t> used_by_levels;    // level indices naming the map, ascending
  std::vector<std::uint8_t> boss_gfx_indices;  // tileset-swap entries naming it, in pairing order

  bool operator==(const TilesetMapIndexEntry&) const = default;
};

struct LevelsIndex {
  std::string schema;                              // "orv2-levels-index/4"
  std::vector<LevelIndexEntry> levels;             // 32, level order
  std::vector<TilesetMapIndexEntry> tileset_maps;  // 28, map order
  std::vector<std::string> notes;                  // explanations for a reader

  bool operator==(const LevelsIndex&) const = default;
};

json::Value write_json(const LevelIndexEntry& entry);
json::Value write_json(const TilesetMapIndexEntry& entry);
json::Value write_json(const LevelsIndex& index);

// Per tileset map number 0..28, the levels whose header names it, in extraction order (list 0
// stays empty: no header can name map 0).
using TilesetMapUsage = std::array<std::vector<std::uint8_t>, kLevelTileMapCount + 1>;

// A tileset-swap entry and the Level_TileMap its metatile pointer names.
struct TilesetMapPair {
  std::uint8_t map = 0;    // Level_TileMap number
  std::uint8_t entry = 0;  // tileset-swap entry 0..6

  bool operator==(const TilesetMapPair&) const = default;
};

// The entry numbers paired with `map`, in pair order.
std::vector<std::uint8_t> boss_gfx_indices_of(std::span<const TilesetMapPair> pairs, std::uint8_t map);

// One row per map number 1..28, whether or not anything uses it.
std::vector<TilesetMapIndexEntry> build_tileset_map_index(const TilesetMapUsage& usage,
                                                          std::span<const TilesetMapPair> pairs);

}  // namespace orv2::extract
