/*
 * Turns levels-index rows into JSON objects and builds the 28 tileset-map rows from two inputs:
 * the per-map lists of levels that use each map, and the tileset-swap pairs. Each writer inserts
 * its keys in the order the struct declares its fields. The test expects the pretty-printed text
 * to keep that order.
 */
#include "extract/levels_index.hpp"

#include "extract/level_tilemap.hpp"

namespace orv2::extract {

// Keys are added in the same order as the struct's fields; the test compares the whole document
// text, so reordering these lines changes the output.
json::Value write_json(const LevelIndexEntry& entry) {
  json::Value v = json::Value::object();
  v["level_id"] = entry.level_id;
  v["header_label"] = entry.header_label;
  v["tileset_map_index"] = entry.tileset_map_index;
  v["graphics_file"] = entry.graphics_file;
  v["layout_file"] = entry.layout_file;
  v["spawn_count"] = entry.spawn_count;
  return v;
}

json::Value write_json(const TilesetMapIndexEntry& entry) {
  json::Value v = json::Value::object();
  v["index"] = entry.index;
  v["file"] = entry.file;
  v["used_by_levels"] = entry.used_by_levels;
  v["boss_gfx_indices"] = entry.boss_gfx_indices;
  return v;
}

json::Value write_json(const LevelsIndex& index) {
  json::Value v = json::Value::object();
  v["schema"] = index.schema;
  v["levels"] = json::write_list(index.levels);
  v["tileset_maps"] = json::write_list(index.tileset_maps);
  v["notes"] = index.notes;
  return v;
}

// A linear scan that keeps the pairs' order and any duplicates. A map that no pair names gets an
// empty list, not an error.
std::vector<std::uint8_t> boss_gfx_indices_of(std::span<const TilesetMapPair> pairs, std::uint8_t map) {
  std::vector<std::uint8_t> entries;
  for (const TilesetMapPair& pair : pairs) {
    if (pair.map == map) entries.push_back(pair.entry);
  }
  return entries;
}

std::vector<TilesetMapIndexEntry> build_tileset_map_index(const TilesetMapUsage& usage,
                                                          std::span<const TilesetMapPair> pairs) {
  std::vector<TilesetMapIndexEntry> rows;
  // The loop starts at 1 because map 0 is never named. usage has kLevelTileMapCount + 1 lists, so
  // usage[map] stays in range up to the last map. Each row rescans every pair.
  for (std::uint8_t map = 1; map <= kLevelTileMapCount; ++map) {
    rows.push_back({map, level_tilemap_file(map), usage[map], boss_gfx_indices_of(pairs, map)});
  }
  return rows;
}

}  // namespace orv2::extract
