#include "core/front_end/easy_mode_card.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ending_fixture.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/tile_pattern.hpp"

namespace orv2::front_end {
namespace {

// A sprite cell of a bank-mapped list: offsets from the origin (52, 80), tile, attributes.
struct Cell {
  std::uint8_t dy, dx, tile, attr;
};

// A bank-mapped sprite table of 242 list addresses whose list 240 holds `cells`.
std::vector<std::uint8_t> sprite_table(const std::vector<Cell>& cells) {
  std::vector<std::uint8_t> table(2 * 242, 0);
  const std::size_t at = table.size();
  table[480] = static_cast<std::uint8_t>((0x4000 + at) & 0xFF);
  table[481] = static_cast<std::uint8_t>((0x4000 + at) >> 8);
  for (const Cell& c : cells) table.insert(table.end(), {c.dy, c.dx, c.tile, c.attr});
  table.insert(table.end(), {0x80, 0, 0, 0});
  return table;
}

// 483 bytes: list 240 would be an arrow at the table's start, but the table lacks the last
// list address.
std::vector<std::uint8_t> short_table() {
  std::vector<std::uint8_t> table(483, 0);
  table[2] = 0x80;    // cell 0: offsets 0, 0, tile 0x80
  table[4] = 0x80;    // end of the list
  table[481] = 0x40;  // list 240 at 0x4000
  return table;
}

// 768 bytes of tiles 0x80..0xAF: an arrow, a square, a ring, and a square as the last one.
std::vector<std::uint8_t> card_tiles() {
  std::vector<std::uint8_t> tiles(768, 0);
  test::put_tile(tiles, 0 * 16, test::kArrowTile);
  test::put_tile(tiles, 1 * 16, test::kSquareTile);
  test::put_tile(tiles, 2 * 16, test::kRingTile);
  test::put_tile(tiles, 47 * 16, test::kSquareTile);
  return tiles;
}

// Arrows in four flips; squares in both palettes; a tile 0x7F and a tile 0xB0 that are not
// drawn, the last tile 0xAF; a ring with the priority bit painted over the squares; a square
// cut by the left and top edges.
const std::vector<Cell> kCardCells = {
    {0, 0, 0x80, 0x00},  {0, 8, 0x80, 0x20},  {0, 16, 0x80, 0x40},      {0, 24, 0x80, 0x60},
    {8, 0, 0x81, 0x10},  {8, 8, 0x81, 0x00},  {8, 16, 0x7F, 0x00},      {8, 24, 0xAF, 0x00},
    {8, 32, 0xB0, 0x00}, {12, 4, 0x82, 0x90}, {0xBC, 0xD0, 0x81, 0x00},
};

std::uint8_t pixel(const video::ShadeFrame& f, int x, int y) {
  return f
      .pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(x)];
}

TEST(EasyModeCardGolden, SpritesOfListTwoHundredForty) {
  const video::ShadeFrame card =
      render_easy_mode_card(card_tiles(), sprite_table(kCardCells), 160, 144, false);
  const std::string difference = test::compare_golden(card, "easy_mode_card");
  EXPECT_TRUE(difference.empty()) << difference;
}

TEST(EasyModeCard, ColoursOfBothPalettes) {
  // Cells at screen (44, 64): the square's border (colour 3), inside (colour 2) and the ring's
  // colour 1 under both palettes; tokens 4, 5, 7 and 10, 11, 8.
  struct Case {
    std::uint8_t tile, attr;
    int x, y;
    std::uint8_t grey, token;
  };
  const Case cases[] = {
      {0x81, 0x00, 44, 64, 0x00, 7}, {0x81, 0x00, 46, 66, 0xAA, 5},  {0x82, 0x00, 44, 66, 0xFF, 4},
      {0x81, 0x10, 44, 64, 0xFF, 8}, {0x81, 0x10, 46, 66, 0x00, 11}, {0x82, 0x10, 44, 66, 0x55, 10},
  };
  for (const Case& c : cases) {
    const auto table = sprite_table({{0, 0, c.tile, c.attr}});
    EXPECT_EQ(pixel(render_easy_mode_card(card_tiles(), table, 160, 144, false), c.x, c.y), c.grey)
        << int(c.tile) << " " << int(c.attr);
    EXPECT_EQ(pixel(render_easy_mode_card(card_tiles(), table, 160, 144, true), c.x, c.y), c.token)
        << int(c.tile) << " " << int(c.attr);
  }
}

TEST(EasyModeCard, BlankWithoutTilesOrList) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> tiles;
    std::vector<std::uint8_t> table;
  };
  const Case cases[] = {
      {"no ending assets", {}, sprite_table(kCardCells)},
      {"a table shorter than 242 list addresses", card_tiles(), short_table()},
      {"only tiles below 0x80 and past the data", card_tiles(),
       sprite_table({{0, 0, 0x7F, 0}, {0, 8, 0xB0, 0}})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render_easy_mode_card(c.tiles, c.table, 100, 60, false).pixels,
              std::vector<std::uint8_t>(6000, 0xFF))
        << c.name;
    EXPECT_EQ(render_easy_mode_card(c.tiles, c.table, 100, 60, true).pixels,
              std::vector<std::uint8_t>(6000, 0))
        << c.name;
  }
  // Tile 0xAF is the last one 768 bytes hold.
  const auto last = render_easy_mode_card(card_tiles(), sprite_table({{0, 0, 0xAF, 0}}), 160, 144, false);
  EXPECT_EQ(pixel(last, 44, 66), 0x00);
  EXPECT_EQ(pixel(last, 46, 66), 0xAA);
  EXPECT_EQ(
      pixel(render_easy_mode_card(card_tiles(), sprite_table({{0, 0, 0xAF, 0}}), 160, 144, true), 46, 66), 5);
}

TEST(EasyModeCard, TilesComeFromTheEndingsFontTransfer) {
  const ending::AssetFile assets = test::ending_asset_file();
  const auto tiles = easy_mode_card_tiles(&assets);
  ASSERT_EQ(tiles.size(), 768u);
  EXPECT_EQ(tiles.data(), assets.transfer_tiles.data());
  EXPECT_TRUE(easy_mode_card_tiles(nullptr).empty());
}

}  // namespace
}  // namespace orv2::front_end
