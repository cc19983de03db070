#include "runtime/render/metasprite.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace orv2::render {
namespace {

using video::OamEntry;

std::vector<level_docs::SpriteMapping> table_of(std::size_t size) {
  std::vector<level_docs::SpriteMapping> table(size);
  table[0] = {{0, 0, 0x10, 0x00}, {-8, 4, 0x11, 0x20}};
  return table;
}

// A tile whose only set pixels are (0, 0) colour 1, (7, 0) colour 2 and (0, 7) colour 3.
std::vector<std::uint8_t> corner_tiles() {
  std::vector<std::uint8_t> tiles(32, 0);
  const std::size_t t = 16;  // tile 1
  tiles[t + 0] = 0x80;       // row 0 low bits: pixel 0
  tiles[t + 1] = 0x01;       // row 0 high bits: pixel 7
  tiles[t + 14] = 0x80;      // row 7 low bits: pixel 0
  tiles[t + 15] = 0x80;      // row 7 high bits: pixel 0
  return tiles;
}

constexpr video::ShadePalette kObp0 = {0xF0, 0xF1, 0xF2, 0xF3};
constexpr video::ShadePalette kObp1 = {0xE0, 0xE1, 0xE2, 0xE3};

LayerPixel pixel(const ObjectTile& tile, int c, int r) {
  return tile.pixels[static_cast<std::size_t>(r * 8 + c)];
}

TEST(Metasprite, EmitsCellsFromTheScreenAnchorWithByteWrap) {
  const auto table = table_of(2);
  // The player at the camera position: the first cell lands at (98, 96).
  const auto at_camera = emit_metasprite_flipped(table, 0, 0x40, 0x30, 0x40, 0x30, 0, false);
  ASSERT_TRUE(at_camera.has_value());
  EXPECT_EQ(*at_camera, (std::vector<OamEntry>{{98, 96, 0x10, 0x00}, {90, 100, 0x11, 0x20}}));

  // Positions wrap as bytes; palette and behind are ORed into every cell's attributes, the
  // palette shifted into bit 4 and truncated to a byte.
  const auto wrapped = emit_metasprite_flipped(table, 0, 0x10, 0x05, 0xF0, 0xFF, 0x11, true);
  ASSERT_TRUE(wrapped.has_value());
  EXPECT_EQ((*wrapped)[0], (OamEntry{static_cast<std::uint8_t>(0x05 - 0xFF + 98),
                                     static_cast<std::uint8_t>(0x10 - 0xF0 + 96), 0x10, 0x90}));
  EXPECT_EQ((*wrapped)[1].attr, 0xB0);

  EXPECT_EQ(emit_metasprite(table, 0, 1, 2, 1, 2, 1),
            emit_metasprite_flipped(table, 0, 1, 2, 1, 2, 1, false));
  EXPECT_FALSE(emit_metasprite(table, 2, 0, 0, 0, 0, 0).has_value());
  EXPECT_TRUE(emit_metasprite(table, 1, 0, 0, 0, 0, 0)->empty());  // present but empty
}

TEST(Metasprite, MarkerDrawsADigitUpToKindFourElseMetasprite190) {
  std::vector<level_docs::SpriteMapping> table(191);
  table[190] = {{0, 0, 0x50, 0x10}, {1, 8, 0x51, 0x00}};
  // y0 = y + rise / 2 - base_y + 66, x0 = x - base_x + 92.
  EXPECT_EQ(emit_metasprite_190(table, 9, 3, 0x20, 0x10, 0x20, 0x10),
            (std::vector<OamEntry>{{70, 92, 0x83, 0}}));
  EXPECT_EQ(emit_metasprite_190(table, 0, 5, 0x20, 0x10, 0x20, 0x10),
            (std::vector<OamEntry>{{66, 92, 0x50, 0x10}, {67, 100, 0x51, 0x00}}));
  // Without metasprite 190 a large kind draws nothing; a digit still draws.
  table.resize(190);
  EXPECT_TRUE(emit_metasprite_190(table, 0, 5, 0, 0, 0, 0).empty());
  EXPECT_EQ(emit_metasprite_190(table, 0, 4, 0, 0, 0, 0).size(), 1u);
}

TEST(Metasprite, AppendKeepsTheListAndRefusesAMissingMetasprite) {
  const auto table = table_of(1);
  std::vector<OamEntry> list = {{1, 2, 3, 4}};
  EXPECT_TRUE(append_metasprite(table, 0, 0xFC, 0x10, 1, true, list));
  EXPECT_EQ(list, (std::vector<OamEntry>{{1, 2, 3, 4}, {0x10, 0xFC, 0x10, 0x90}, {0x08, 0x00, 0x11, 0xB0}}));
  EXPECT_FALSE(append_metasprite(table, 1, 0, 0, 0, false, list));
  EXPECT_EQ(list.size(), 3u);
}

TEST(Metasprite, BlitMirrorsByTheFlipBitsAndPicksThePalette) {
  const std::vector<std::uint8_t> tiles = corner_tiles();
  struct Case {
    const char* name;
    std::uint8_t attr;
    int c1, r1;  // where colour 1 lands
    int c2, r2;  // colour 2
    int c3, r3;  // colour 3
  };
  const Case cases[] = {
      {"plain", 0x00, 0, 0, 7, 0, 0, 7},
      {"x flip", 0x20, 7, 0, 0, 0, 7, 7},
      {"y flip", 0x40, 0, 7, 7, 7, 0, 0},
      {"both", 0x60, 7, 7, 0, 7, 7, 0},
  };
  for (const Case& c : cases) {
    const ObjectTile tile = blit_sprite_tile(tiles, kObp0, kObp1, 3, -4, 1, c.attr, 5, 6);
    EXPECT_EQ(pixel(tile, c.c1, c.r1), LayerPixel::object(kObjectInFront, 0xF1)) << c.name;
    EXPECT_EQ(pixel(tile, c.c2, c.r2), LayerPixel::object(kObjectInFront, 0xF2)) << c.name;
    EXPECT_EQ(pixel(tile, c.c3, c.r3), LayerPixel::object(kObjectInFront, 0xF3)) << c.name;
    int opaque = 0;
    for (const LayerPixel& p : tile.pixels) {
      opaque += p.object_code() != kObjectEmpty ? 1 : 0;
    }
    EXPECT_EQ(opaque, 3) << c.name;  // colour 0 is empty
    EXPECT_EQ(tile.x, 3);
    EXPECT_EQ(tile.y, -4);
    EXPECT_EQ(tile.offset_x, 5);
    EXPECT_EQ(tile.offset_y, 6);
  }
  const ObjectTile second = blit_sprite_tile(tiles, kObp0, kObp1, 0, 0, 1, 0x90, 0, 0);
  EXPECT_EQ(pixel(second, 0, 0), LayerPixel::object(kObjectBehind, 0xE1));
}

TEST(Metasprite, ATileBeyondTheObjectBlockDrawsNothing) {
  const std::vector<std::uint8_t> tiles = corner_tiles();
  for (const std::uint8_t tile : {std::uint8_t{2}, std::uint8_t{0xFF}}) {
    const ObjectTile out = blit_sprite_tile(tiles, kObp0, kObp1, 0, 0, tile, 0, 0, 0);
    for (const LayerPixel& p : out.pixels) {
      ASSERT_EQ(p.object_code(), kObjectEmpty) << int{tile};
    }
  }
  // A block cut inside a tile: that tile is not wholly there either.
  std::vector<std::uint8_t> cut = corner_tiles();
  cut.resize(20);
  EXPECT_EQ(pixel(blit_sprite_tile(cut, kObp0, kObp1, 0, 0, 1, 0, 0, 0), 0, 0).object_code(), kObjectEmpty);
}

TEST(Metasprite, TableRecordsStopAt36Entries) {
  std::vector<level_docs::SpriteMapping> table(3);
  table[1] = {{0, 0, 1, 0}, {0, 8, 2, 0}, {8, 0, 3, 0}, {8, 8, 4, 0x20}};
  // Record numbers 255, beyond the table and of an empty metasprite add nothing.
  std::vector<std::uint8_t> records = {10, 20, 255, 10, 20, 7, 10, 20, 0, 0xFC, 0x05, 1};
  const auto few = table_metasprite_sprites(records, table);
  EXPECT_EQ(few, (std::vector<OamEntry>{
                     {0x05, 0xFC, 1, 0}, {0x05, 0x04, 2, 0}, {0x0D, 0xFC, 3, 0}, {0x0D, 0x04, 4, 0x20}}));

  records.clear();
  for (int i = 0; i < 10; ++i) {
    records.insert(records.end(), {static_cast<std::uint8_t>(i), 0, 1});
  }
  const auto many = table_metasprite_sprites(records, table);
  ASSERT_EQ(many.size(), kTableSpriteLimit);
  EXPECT_EQ(many.back(), (OamEntry{8, 16, 4, 0x20}));  // the last cell of the ninth record
}

TEST(Metasprite, MapObjectsUsePageBitsAndTheScrollWindow) {
  std::vector<level_docs::SpriteMapping> table(2);
  table[1] = {{0, 0, 7, 0}, {-1, 8, 8, 0x40}};
  const auto word = [](std::uint8_t pages, std::uint8_t x, std::uint8_t y, std::uint8_t n) {
    return std::uint32_t{pages} | std::uint32_t{x} << 8 | std::uint32_t{y} << 16 | std::uint32_t{n} << 24;
  };
  // Byte 0 = 0x10: x = 0x0700 + x low; with scroll x 0x0700 the object is inside.
  EXPECT_EQ(
      expand_map_object_sprites(std::vector<std::uint32_t>{word(0x10, 0x20, 0x30, 1)}, 0x700, 0x600, table),
      (std::vector<OamEntry>{{0x30 + 16, 0x20 + 8, 7, 0}, {0x30 + 16 - 1, 0x20 + 16, 8, 0x40}}));
  // The same object seen from scroll x 0x0600 lies at 0x0720, beyond 0x0600 + 208.
  EXPECT_TRUE(
      expand_map_object_sprites(std::vector<std::uint32_t>{word(0x10, 0x20, 0x30, 1)}, 0x600, 0x600, table)
          .empty());
  // Byte 0 = 0x08: y = 0x0E00 + y low.
  EXPECT_EQ(
      expand_map_object_sprites(std::vector<std::uint32_t>{word(0x08, 0x20, 0x30, 1)}, 0x600, 0xE00, table)
          .size(),
      2u);
  EXPECT_TRUE(
      expand_map_object_sprites(std::vector<std::uint32_t>{word(0x08, 0x20, 0x30, 1)}, 0x600, 0x600, table)
          .empty());
  // Number 255 and numbers beyond the table are skipped.
  EXPECT_TRUE(
      expand_map_object_sprites(std::vector<std::uint32_t>{word(0, 0x20, 0x30, 255), word(0, 0x20, 0x30, 2)},
                                0x600, 0x600, table)
          .empty());
}

TEST(Metasprite, SpritesOnALineCoverEightRows) {
  const std::vector<OamEntry> entries = {{16, 0, 1, 0}, {24, 0, 2, 0}, {9, 0, 3, 0}, {23, 0, 4, 0}};
  const auto indices = [&entries](int line) {
    std::vector<std::size_t> out;
    for (const auto& [index, entry] : vivid_sprites_on_line(entries, line)) {
      EXPECT_EQ(entry, entries[index]);
      out.push_back(index);
    }
    return out;
  };
  EXPECT_EQ(indices(0), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(indices(7), (std::vector<std::size_t>{0, 3}));
  EXPECT_EQ(indices(8), (std::vector<std::size_t>{1, 3}));
  EXPECT_EQ(indices(16), (std::vector<std::size_t>{}));
}

}  // namespace
}  // namespace orv2::render
