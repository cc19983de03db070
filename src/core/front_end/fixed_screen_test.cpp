/*
 * Checks the fixed-screen composer and its helpers against small hand-built blocks rather than
 * real assets. FlatScreen gives tile ids 0..3 one colour each, placed for the addressing it is
 * built with, and its cell() writes tile-map ids. at() reads a composed frame row-major, so every
 * expected value is a pixel at a view coordinate. The tests cover, in turn: the length checks, the
 * palette, scroll and token output, tile addressing, tile decoding at the block's end, each margin
 * rule's cell choice, placement, and how the wide composer splits base from margins.
 */
#include "core/front_end/fixed_screen.hpp"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/front_end_fixture.hpp"

namespace orv2::front_end {
namespace {

namespace t = test::screen_tiles;

// A screen whose tiles each have one colour everywhere: tile id n (n < 4) shows colour n. Ids
// 0..3 in signed addressing lie at 0x9000, in unsigned addressing at 0x8000.
struct FlatScreen {
  // Both blocks start zeroed at exactly the lengths compose_screen accepts, so every id other than
  // 0..3 decodes as colour 0.
  assets::Bytes vram = assets::Bytes(kScreenVramBytes, 0);
  assets::Bytes map = assets::Bytes(kScreenTilemapBytes, 0);

  // Row byte 2r is the low bit plane and 2r + 1 the high one. For example, id 2 writes 0x00 then
  // 0xFF, so all its 64 pixels are colour 2, and id 3 writes 0xFF twice for colour 3.
  explicit FlatScreen(TileAddressing addressing) {
    for (std::uint8_t id = 0; id < 4; ++id) {
      // The signed block of ids 0..127 begins 0x1000 bytes into the tile data (console 0x9000).
      // Signed id 2 therefore sits at 0x1020, unsigned id 2 at 0x20.
      const std::size_t offset = (addressing == TileAddressing::Signed ? 0x1000u : 0u) + id * 16u;
      for (std::size_t row = 0; row < 8; ++row) {
        vram[offset + 2 * row] = (id & 1) ? 0xFF : 0x00;
        vram[offset + 2 * row + 1] = (id & 2) ? 0xFF : 0x00;
      }
    }
  }
  // The map is row-major with 32 ids a row, so cell (31, 31) is byte 1023, the last one.
  void cell(int column, int row, std::uint8_t id) { map[static_cast<std::size_t>(row * 32 + column)] = id; }
};

std::uint8_t at(const video::ShadeFrame& frame, int x, int y) {
  return frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
}

// Each length is checked in turn, with VRAM first, so a pair that is short in both blocks reports
// only the VRAM length.
TEST(ComposeScreen, ShortBlocksFailVramFirst) {
  struct Case {
    std::size_t vram, map;
    std::string error;
  };
  const Case cases[] = {
      {100, 1024, "background VRAM is 100 bytes, expected 6144"},
      {6144, 1023, "background map is 1023 bytes, expected 1024"},
      {100, 1023, "background VRAM is 100 bytes, expected 6144"},
      {6143, 0, "background VRAM is 6143 bytes, expected 6144"},
  };
  for (const Case& c : cases) {
    const assets::Bytes vram(c.vram, 0), map(c.map, 0);
    const auto frame = compose_screen(vram, map, kFixedScreenPalette, 0, 0, 160, 144, TileAddressing::Signed, false);
    ASSERT_FALSE(frame) << c.error;
    EXPECT_EQ(frame.error(), c.error);
  }
  // Only short blocks fail: longer tile data and a longer map are accepted.
  const assets::Bytes longer_vram(7000, 0), longer_map(2000, 0);
  EXPECT_TRUE(compose_screen(longer_vram, longer_map, 0xE4, 0, 0, 8, 8, TileAddressing::Signed, false));
}

TEST(ComposeScreen, PaletteScrollAndTokens) {
  FlatScreen screen(TileAddressing::Signed);
  screen.cell(0, 0, 1);
  screen.cell(1, 0, 2);
  screen.cell(31, 31, 3);  // reached only by wrapping around
  // Palette 0x1B reverses the shades: colour c shows shade 3 - c.
  auto frame = compose_screen(screen.vram, screen.map, 0x1B, 0, 0, 16, 8, TileAddressing::Signed, false);
  ASSERT_TRUE(frame);
  EXPECT_EQ(at(*frame, 0, 0), video::kShadeBytes[2]);
  EXPECT_EQ(at(*frame, 8, 0), video::kShadeBytes[1]);
  // With palette 0xE4, token mode writes the colour index itself, so tile id 3 reads 3. Scroll 250
  // plus an 8-pixel view crosses 256 and wraps to map pixel 1.
  frame = compose_screen(screen.vram, screen.map, 0xE4, 250, 250, 8, 8, TileAddressing::Signed, true);
  ASSERT_TRUE(frame);
  EXPECT_EQ(at(*frame, 0, 0), 3);  // map pixel (250, 250): cell (31, 31)
  EXPECT_EQ(at(*frame, 7, 7), 1);  // map pixel (1, 1) after the wrap: cell (0, 0)
  EXPECT_TRUE(std::all_of(frame->pixels.begin(), frame->pixels.end(), [](std::uint8_t v) { return v < 4; }));
}

TEST(ComposeScreen, AddressingPicksTheTileBlock) {
  const FlatScreen unsigned_screen(TileAddressing::Unsigned);
  FlatScreen screen = unsigned_screen;
  screen.cell(0, 0, 2);
  // The tiles are laid out for unsigned addressing only, so the same map id reads different data
  // under the two modes.
  const auto plain = compose_screen(screen.vram, screen.map, 0xE4, 0, 0, 8, 8, TileAddressing::Unsigned, true);
  const auto signed_ = compose_screen(screen.vram, screen.map, 0xE4, 0, 0, 8, 8, TileAddressing::Signed, true);
  ASSERT_TRUE(plain && signed_);
  EXPECT_EQ(at(*plain, 0, 0), 2);
  EXPECT_EQ(at(*signed_, 0, 0), 0);  // signed id 2 reads 0x9020, which is blank here
}

// The range is inclusive: ids 5..130 give 126 tiles. Byte 0x1000 + 80 is tile 5's row-0 low plane,
// and bit 7 there is pixel 0. Byte 0x820 + 1 is tile 130's row-0 high plane, and bit 0 is pixel 7.
TEST(DecodeTileRange, RangeAndBounds) {
  assets::Bytes data(kScreenVramBytes, 0);
  data[0x1000 + 16 * 5] = 0x80;   // signed id 5, row 0, pixel 0: colour 1
  data[0x800 + 16 * 2 + 1] = 0x01;  // signed id 130 (unsigned id 130 too), row 0, pixel 7: colour 2
  const auto tiles = decode_tile_range(data, 5, 130, TileAddressing::Signed);
  ASSERT_EQ(tiles.size(), 126u);
  EXPECT_EQ(tiles.front()[0], 1);
  EXPECT_EQ(tiles.back()[7], 2);
  EXPECT_TRUE(decode_tile_range(data, 9, 8, TileAddressing::Signed).empty());
  // A block that ends inside tile 255 (unsigned) decodes it as zeros.
  assets::Bytes short_data(255 * 16 + 8, 0xFF);
  const auto last = decode_tile_range(short_data, 254, 255, TileAddressing::Unsigned);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0][0], 3);
  EXPECT_EQ(last[1], video::DecodedTile{});
}

TEST(MarginRules, SourcesOfMarginCells) {
  assets::Bytes map(kScreenTilemapBytes, t::kBlank);
  map[6] = t::kSign;              // top row, column 6: unlike column 0
  map[17 * 32 + 11] = t::kSign;   // bottom row, column 11: unlike column 1
  struct Case {
    const char* name;
    MarginRule rule;
    int column, row, pixel_row;
    MarginSource source;
  };
  const Case cases[] = {
      {"title left of line 3", title_margin_rule, -1, 0, 3, {1, 0, 3}},
      {"title above-left", title_margin_rule, -1, -1, 5, {0, 0, 5}},
      {"title right", title_margin_rule, 20, 3, 2, {1, 0, 2}},
      {"title side of row 17", title_margin_rule, 21, 17, 4, {0, 17, 4}},
      {"title below", title_margin_rule, 3, 18, 0, {0, 17, 7}},
      {"file select above, like its parity cell", file_select_margin_rule, 5, -1, 6, {1, 1, 6}},
      {"file select above a differing cell", file_select_margin_rule, 6, -1, 6, {6, 0, 6}},
      {"file select below a differing cell", file_select_margin_rule, 11, 19, 2, {11, 17, 2}},
      {"file select below, like its parity cell", file_select_margin_rule, 12, 18, 2, {0, 0, 2}},
      {"file select left", file_select_margin_rule, -3, -5, 1, {1, 1, 1}},
      {"file select right", file_select_margin_rule, 20, 6, 7, {0, 0, 7}},
      {"castle sky", castle_margin_rule, -1, 13, 0, {0, 0, 0}},
      {"castle row 14", castle_margin_rule, -1, 14, 3, {1, 14, 3}},
      {"castle below", castle_margin_rule, 4, 15, 3, {0, 15, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.rule(map, c.column, c.row, c.pixel_row), c.source) << c.name;
  }
}

// Placement offsets use integer halves. For example, 161 x 144 gives (1 / 2, 0) = (0, 0), and 225
// x 177 gives (65 / 2, 33 / 2) = (32, 16).
TEST(WideScreenPlacement, PlainOrCentred) {
  struct Case {
    int width, height;
    std::optional<ScreenPlacement> placement;
  };
  const Case cases[] = {
      {160, 144, std::nullopt},           {161, 144, ScreenPlacement{0, 0}},
      {320, 144, ScreenPlacement{80, 0}}, {159, 200, std::nullopt},
      {200, 143, std::nullopt},           {225, 177, ScreenPlacement{32, 16}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wide_screen_placement(c.width, c.height), c.placement) << c.width << "x" << c.height;
  }
}

// The 0x77 fill marks base pixels, so any other value must come from the margin rule.
TEST(ComposeWideScreen, BaseInsideRuleOutside) {
  FlatScreen screen(TileAddressing::Signed);
  screen.cell(0, 17, 2);
  screen.cell(1, 0, 3);
  video::ShadeFrame base{160, 144, std::vector<std::uint8_t>(160 * 144, 0x77)};
  // The base covers x 10..169 and y 4..147, leaving margins of 10 pixels on each side, 4 above and
  // 12 below.
  const auto frame = compose_wide_screen(base, screen.vram, screen.map, 0xE4, TileAddressing::Signed, 180, 160,
                                         10, 4, false, title_margin_rule);
  ASSERT_EQ(frame.pixels.size(), 180u * 160u);
  EXPECT_EQ(at(frame, 10, 4), 0x77);
  EXPECT_EQ(at(frame, 169, 147), 0x77);
  EXPECT_EQ(at(frame, 9, 7), video::kShadeBytes[3]);   // left of line 3: cell (1, 0)
  EXPECT_EQ(at(frame, 50, 150), video::kShadeBytes[2]);  // below: cell (0, 17)
}

}  // namespace
}  // namespace orv2::front_end
