/*
 * Tests that parse_tilesets accepts other schemas and odd list lengths but rejects missing fields
 * and bad values. It also tests that apply_tileset_swap writes in order, mirrors block A into
 * block B, and changes nothing when it refuses. Swaps run on a Level whose blocks are filled with
 * 0xAA and 0xBB, so any byte left unwritten stays visible.
 */
#include "core/scene/tileset.hpp"

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

#include "core/scene/tile_blocks.hpp"
#include "tests/support/world_docs.hpp"

namespace orv2::scene {
namespace {

using json::Value;

// On a parse error this fails the current test but still returns an empty Tilesets, so the caller
// goes on.
Tilesets read(const Value& tree) {
  auto tilesets = parse_tilesets(json::write_document(tree));
  EXPECT_TRUE(tilesets) << (tilesets ? "" : tilesets.error());
  return tilesets ? *tilesets : Tilesets{};
}

TEST(Tilesets, ReadsWithoutCheckingSchemaOrLengths) {
  struct Case {
    const char* name;
    void (*apply)(Value& tree);
    bool ok;
  };
  // Schema, lengths and address fields are read as given. The cases refused are a missing required
  // field, text where a byte list belongs, and the value 256, which is outside a byte's range.
  const Case cases[] = {
      {"as built", [](Value&) {}, true},
      {"other schema", [](Value& t) { t["schema"] = "orv2-tilesets/9"; }, true},
      {"empty schema", [](Value& t) { t["schema"] = ""; }, true},
      {"79 extra bytes", [](Value& t) { t["extra_8e80"].erase(0); }, true},
      {"513 metatiles", [](Value& t) { t["entries"][0]["metatiles"].push_back(0); }, true},
      {"bg_addr 0x8000 and map_index 255",
       [](Value& t) {
         t["entries"][0]["bg_addr"] = 0x8000;
         t["entries"][0]["map_index"] = 255;
       },
       true},
      {"no notes", [](Value& t) { t.erase("notes"); }, false},
      {"byte list as text", [](Value& t) { t["extra_8e80"] = "00ff"; }, false},
      {"byte 256", [](Value& t) { t["entries"][1]["obj_tiles"][3] = 256; }, false},
      {"unknown key skipped",
       [](Value& t) {
         t["entries"][0]["comment"] = Value::array({1, 2});
       },
       true},
  };
  for (const auto& c : cases) {
    Value tree = test::tilesets_tree();
    c.apply(tree);
    const auto result = parse_tilesets(json::write_document(tree));
    EXPECT_EQ(result.has_value(), c.ok) << c.name;
    if (!result) {
      // Every reader error carries the document prefix followed by a JSON path starting at $.
      EXPECT_TRUE(result.error().starts_with("tilesets.json: $")) << c.name << ": " << result.error();
    }
  }
  // The default tree carries two entries and two notes. The second entry's label is checked to
  // show that strings are kept.
  const auto carried = read(test::tilesets_tree());
  ASSERT_EQ(carried.entries.size(), 2u);
  EXPECT_EQ(carried.entries[1].map_label, "tileset_map_2");
  EXPECT_EQ(carried.notes.size(), 2u);
}

TEST(Tilesets, ReadErrorNamesTheDocument) {
  const auto result = parse_tilesets(R"({"schema": "orv2-tilesets/1", "notes": [], "extra_8e80": []})");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "tilesets.json: $: missing field \"entries\"");
}

// The level's buffers: block A 0x8800..0x97FF, block B 0x8000..0x8FFF, a metatile table.
struct Level {
  assets::Bytes block_a = assets::Bytes(kTileBlockBytes, 0xAA);
  assets::Bytes block_b = assets::Bytes(kTileBlockBytes, 0xBB);
  level_docs::MetatileTable metatiles;

  bool swap(const Tilesets& tilesets, std::uint8_t index) {
    return apply_tileset_swap(tilesets, index, block_a, block_b, metatiles);
  }
};

TEST(TilesetSwap, CopiesInOrderSoObjectTilesCoverTheExtraBytes) {
  const Tilesets tilesets = read(test::tilesets_tree());
  const TilesetEntry& entry = tilesets.entries[1];
  Level level;
  // Swap 2 is expected to use the default tree's second entry, since the checks below read
  // entries[1].
  ASSERT_TRUE(level.swap(tilesets, 2));

  const auto a = [&](std::uint16_t address) { return level.block_a[address - 0x8800]; };
  EXPECT_EQ(a(0x8800), 0xAA) << "below 0x8B00 nothing changes";
  EXPECT_EQ(a(0x8AFF), 0xAA);
  EXPECT_EQ(a(0x8B00), entry.obj_tiles[0]);
  // 0x8E80 - 0x8B00 = 896, so this byte holds object tiles rather than extra_8e80. That shows the
  // object tiles were copied over that range last.
  EXPECT_EQ(a(0x8E80), entry.obj_tiles[896]) << "object tiles were copied after extra_8e80";
  EXPECT_EQ(a(0x8ECF), entry.obj_tiles[975]);
  EXPECT_EQ(a(0x8EFF), entry.obj_tiles[1023]);
  EXPECT_EQ(a(0x8F00), 0xAA);
  EXPECT_EQ(a(0x91FF), 0xAA);
  EXPECT_EQ(a(0x9200), entry.bg_tiles[0]);
  EXPECT_EQ(a(0x97FF), entry.bg_tiles[1535]);

  // Block B's 0x8800..0x8FFF is the same memory as block A's first 2048 bytes.
  EXPECT_TRUE(std::equal(level.block_a.begin(), level.block_a.begin() + 2048, level.block_b.begin() + 0x800));
  // 0x87FF is the last byte of block B below the shared range, so it keeps its 0xBB fill.
  EXPECT_EQ(level.block_b[0x7FF], 0xBB);
  EXPECT_EQ(level.metatiles, *level_docs::MetatileTable::from_bytes(entry.metatiles));
}

TEST(TilesetSwap, WithoutBlockBOnlyBlockAChanges) {
  const Tilesets tilesets = read(test::tilesets_tree());
  Level level;
  // An empty optional means there is no block B; the swap still fills block A.
  EXPECT_TRUE(apply_tileset_swap(tilesets, 1, level.block_a, {}, level.metatiles));
  EXPECT_EQ(level.block_a[0x9200 - 0x8800], tilesets.entries[0].bg_tiles[0]);
  assets::Bytes short_b(4095, 0xBB);
  Level other;
  EXPECT_TRUE(apply_tileset_swap(tilesets, 1, other.block_a, short_b, other.metatiles));
  EXPECT_EQ(short_b, assets::Bytes(4095, 0xBB)) << "a block B under 4096 bytes is left alone";
}

TEST(TilesetSwap, RefusedSwapsChangeNothing) {
  struct Case {
    const char* name;
    void (*apply)(Value& tree);
    std::uint8_t index;
    std::size_t block_a;
  };
  // Each case breaks one condition. The last case gives two entries with index 1, the first short
  // by one background byte, to show that the complete second entry is never used.
  const Case cases[] = {
      {"no entry", [](Value&) {}, 7, 4096},
      {"79 extra bytes", [](Value& t) { t["extra_8e80"].erase(0); }, 1, 4096},
      {"81 extra bytes", [](Value& t) { t["extra_8e80"].push_back(1); }, 1, 4096},
      {"block A of 4095 bytes", [](Value&) {}, 1, 4095},
      {"1535 bg tiles", [](Value& t) { t["entries"][0]["bg_tiles"].erase(0); }, 1, 4096},
      {"1025 obj tiles", [](Value& t) { t["entries"][0]["obj_tiles"].push_back(0); }, 1, 4096},
      {"513 metatiles", [](Value& t) { t["entries"][0]["metatiles"].push_back(0); }, 1, 4096},
      {"first of two entries incomplete",
       [](Value& t) {
         t["entries"][0]["bg_tiles"].erase(0);
         t["entries"][1]["index"] = 1;
       },
       1, 4096},
  };
  for (const auto& c : cases) {
    Value tree = test::tilesets_tree();
    c.apply(tree);
    const Tilesets tilesets = read(tree);
    Level level;
    // Resizing to 4096 leaves the block as it is; resizing to 4095 drops its last byte.
    level.block_a.resize(c.block_a, 0xAA);
    // A copy of the whole level, compared with the level after the refused swap.
    const Level before = level;
    EXPECT_FALSE(level.swap(tilesets, c.index)) << c.name;
    EXPECT_EQ(level.block_a, before.block_a) << c.name;
    EXPECT_EQ(level.block_b, before.block_b) << c.name;
    EXPECT_EQ(level.metatiles, before.metatiles) << c.name;
  }
  Level level;
  // An empty Tilesets fails at extra_8e80, whose 0 bytes are not 80, before any entry is looked
  // up.
  EXPECT_FALSE(level.swap(Tilesets{}, 0)) << "the empty tilesets swap nothing";
}

}  // namespace
}  // namespace orv2::scene
