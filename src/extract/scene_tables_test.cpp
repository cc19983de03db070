/*
 * Runs the scene table readers on the cartridge the test builder makes. It then patches single
 * pointers or bytes to drive the edge cases of the walk table, node records and arena pointer.
 */
#include "extract/scene_tables.hpp"

#include <gtest/gtest.h>

#include "extract/cartridge_map.hpp"
#include "tests/support/cartridge_builder.hpp"

namespace orv2::extract {
namespace {

TEST(SceneTables, BossSpawnsInKeyOrderWithTheirSubObjects) {
  const auto cartridge = test::CartridgeBuilder().build();
  const auto bosses = build_boss_spawns(cartridge.image);
  ASSERT_TRUE(bosses) << bosses.error();
  ASSERT_EQ(bosses->size(), 9u);
  // Definition j has j mod 3 sub-objects.
  const json::Value& none = (*bosses)[0];
  EXPECT_EQ(none.dump().substr(0, 48), R"({"count":0,"def_index":0,"hits":2,"obj0_def":[0,)");
  EXPECT_EQ(none["sprite"], 0x20);
  EXPECT_EQ(none["sub_obj_defs"], json::Value::array());
  const json::Value& two = (*bosses)[5];
  ASSERT_EQ(two["sub_obj_defs"].size(), 2u);
  // Definition 5 has 5 mod 3 = 2 sub-objects. The expression gives 326 & 0xFF = 70; its 18 is the
  // second sub-object's distance from the first.
  EXPECT_EQ(two["sub_obj_defs"][1][0], (0x80 + 5 * 36 + 18) & 0xFF);
  EXPECT_EQ(two["obj0_def"].size(), 18u);
}

TEST(SceneTables, TilesetsPairEachEntryWithItsMap) {
  const auto cartridge = test::CartridgeBuilder().build();
  const auto tilesets = build_scene_tilesets(cartridge.image);
  ASSERT_TRUE(tilesets) << tilesets.error();
  ASSERT_EQ(tilesets->document.entries.size(), 7u);
  for (std::uint8_t i = 0; i < 7; ++i) {
    // Entry i pairs with map 22 + i, so entry 0 pairs with 22 and entry 6 with 28.
    EXPECT_EQ(tilesets->pairs[i], (TilesetMapPair{static_cast<std::uint8_t>(22 + i), i}));
    EXPECT_EQ(tilesets->document.entries[i].map_label, "Level_TileMap_" + std::to_string(22 + i));
  }
  const auto& entry = tilesets->document.entries[1];
  EXPECT_EQ(entry.bg_tiles.size(), 0x600u);
  EXPECT_EQ(entry.obj_tiles.size(), 0x400u);
  EXPECT_EQ(entry.metatiles.size(), 512u);
  // Bank 0x1C at 0x4600 is image offset 0x70600, where entry 1's bg tiles begin.
  EXPECT_EQ(entry.bg_tiles[0], cartridge.image[0x70000 + 0x600]);  // bank 0x1C, 0x4600
  EXPECT_EQ(tilesets->document.notes[0].size(), 392u);
}

TEST(SceneTables, WalkTableReachesTheFurthestStreamEnd) {
  struct Case {
    const char* name;
    assets::Bytes stream;  // at 0x61A3A, right after the pointer table
    std::size_t length;    // of "map/walk.bin"
  };
  // Each length is the table's 0x400 bytes plus the stream up to its terminator and one byte more.
  // A terminator at stream byte 0 gives 0x402, at byte 1 gives 0x403, and at byte 4 gives 0x406.
  const Case cases[] = {
      {"ends at once", {0x00}, 0x400 + 2},
      {"ends on a pair's second byte", {0x01, 0x00}, 0x400 + 3},
      {"two steps", {0x01, 0x10, 0x02, 0x08, 0x00, 0x00}, 0x400 + 6},
  };
  for (const auto& c : cases) {
    test::CartridgeBuilder builder;
    builder.patch(0x61A3A, c.stream);
    const auto walk = cut_walk_table(builder.build().image);
    ASSERT_TRUE(walk) << c.name << ": " << walk.error();
    EXPECT_EQ(walk->size(), c.length) << c.name;
  }

  // A stream that ends before the table's end leaves the file at the table's 1024 bytes.
  test::CartridgeBuilder before;
  // With pointer 0x5600 the stream ends well before the table does, so std::max keeps the table's
  // end.
  before.pointer(kWalkStreamPointers, 0, 0x5600);  // 0x61600: a zero byte at once
  const auto table_only = cut_walk_table(before.build().image);
  ASSERT_TRUE(table_only) << table_only.error();
  EXPECT_EQ(table_only->size(), 0x400u);

  test::CartridgeBuilder endless;
  // 1025 non-zero bytes fill the whole scan window of 2 * 512 + 1, so no terminator is found. The
  // message names the pointer word 0x5A3A, not the image offset.
  endless.patch(0x61A3A, assets::Bytes(1025, 0x01));
  EXPECT_EQ(cut_walk_table(endless.build().image).error(), "walk stream at $5A3A has no terminator");
}

TEST(SceneTables, NodeRecordsAndNodesAreCutWhole) {
  const auto cartridge = test::CartridgeBuilder().build();
  const auto records = read_node_records(cartridge.image);
  ASSERT_TRUE(records) << records.error();
  EXPECT_EQ(records->size(), 1024u);
  const auto nodes = join_map_nodes(cartridge.image);
  ASSERT_TRUE(nodes);
  EXPECT_EQ(nodes->size(), 302u);

  test::CartridgeBuilder byte7;
  // Byte 6 is zero and byte 7 is one at 0x622E6, and the read must still pass.
  byte7.patch(0x622E6 + 6, {0x00}).patch(0x622E6 + 7, {0x01});
  EXPECT_TRUE(read_node_records(byte7.build().image));

  const auto arena = decode_arena_layout(cartridge.image);
  ASSERT_TRUE(arena) << arena.error();
  EXPECT_EQ(arena->size(), 0x3000u);
  test::CartridgeBuilder outside;
  // 0x8000 is just past the $4000-$7FFF window, so the check fails before any decoding.
  outside.pointer(kArenaLayoutPointers, kArenaLayoutEntry, 0x8000);
  EXPECT_EQ(decode_arena_layout(outside.build().image).error(),
            "$42F0[3] in bank 19 = $8000, outside $4000-$7FFF");
}

}  // namespace
}  // namespace orv2::extract
