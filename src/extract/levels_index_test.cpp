/*
 * Checks two things: the tileset-map index has exactly one row per map 1..28, joining usage lists
 * with swap pairs, and the JSON writer emits keys in field order and pretty-prints them.
 */
#include "extract/levels_index.hpp"

#include <gtest/gtest.h>

#include "extract/output_files.hpp"

namespace orv2::extract {
namespace {

TEST(LevelsIndex, TilesetMapRowsCoverEveryMapOnce) {
  TilesetMapUsage usage;
  // Maps that are not set here keep empty usage lists, which rows[1] relies on.
  usage[5] = {3, 9};  // two levels share map 5
  usage[1] = {0};
  // Map 25 is paired twice (entries 0 then 2), so its row must list {0, 2} in pair order. Map 28's
  // pair only affects a row that is not checked.
  const std::vector<TilesetMapPair> pairs{{25, 0}, {5, 1}, {25, 2}, {28, 6}};

  const auto rows = build_tileset_map_index(usage, pairs);
  ASSERT_EQ(rows.size(), 28u);
  // Row i holds map i + 1, so a map's row sits at its number minus one: map 5 is rows[4].
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].index, i + 1);
  EXPECT_EQ(rows[0], (TilesetMapIndexEntry{1, "tilemaps/mappings/01.bin", {0}, {}}));
  EXPECT_EQ(rows[4], (TilesetMapIndexEntry{5, "tilemaps/mappings/05.bin", {3, 9}, {1}}));
  EXPECT_EQ(rows[24], (TilesetMapIndexEntry{25, "tilemaps/mappings/25.bin", {}, {0, 2}}));
  // An unused map still gets a row, with both lists empty.
  EXPECT_EQ(rows[1], (TilesetMapIndexEntry{2, "tilemaps/mappings/02.bin", {}, {}})) << "a map nothing uses";

  EXPECT_EQ(boss_gfx_indices_of(pairs, 25), (std::vector<std::uint8_t>{0, 2}));
  EXPECT_TRUE(boss_gfx_indices_of(pairs, 4).empty());
}

TEST(LevelsIndex, WritesKeysInFieldOrder) {
  LevelsIndex index;
  index.schema = "orv2-levels-index/4";
  index.levels.push_back(
      {4, "Level_Header_05", 7, "gfx/tilesets/level1.2bpp", "level05.decompressed.bin", 2});
  index.tileset_maps.push_back({7, "tilemaps/mappings/07.bin", {4}, {}});
  index.notes = {"a note"};
  // DocumentEnd::LineFeed makes the text end in a newline. An empty vector is written as [] on one
  // line, while non-empty lists take one element per line.
  EXPECT_EQ(pretty_json_text(write_json(index), DocumentEnd::LineFeed).value(),
            R"({
  "schema": "orv2-levels-index/4",
  "levels": [
    {
      "level_id": 4,
      "header_label": "Level_Header_05",
      "tileset_map_index": 7,
      "graphics_file": "gfx/tilesets/level1.2bpp",
      "layout_file": "level05.decompressed.bin",
      "spawn_count": 2
    }
  ],
  "tileset_maps": [
    {
      "index": 7,
      "file": "tilemaps/mappings/07.bin",
      "used_by_levels": [
        4
      ],
      "boss_gfx_indices": []
    }
  ],
  "notes": [
    "a note"
  ]
}
)");
}

}  // namespace
}  // namespace orv2::extract
