/*
 * Checks the picture helpers against worked values: palette register bytes decoded in shade mode
 * and in token mode, fill values of shade numbers, the splitting of palette tokens, the signed
 * tile-map slot and 0x8800 offset rules, and the sprite attribute bits.
 */
#include "core/video/picture.hpp"

#include <gtest/gtest.h>

namespace orv2::video {
namespace {

TEST(ShadePalette, RegisterBytesInShadeAndTokenMode) {
  struct Case {
    bool token_mode;
    std::uint8_t reg;
    std::uint8_t palette;
    ShadePalette expected;
  };
  // 0xE4 is 11 10 01 00 in two-bit fields, so indices 0..3 read shades 0,1,2,3; 0x1B reverses them
  // to 3,2,1,0. In token mode the palette adds 4 per number: palette 2 gives 8..11, and palette 1
  // with 0x1B gives 4+3=7 down to 4.
  const Case cases[] = {
      {false, 0xE4, 0, {0xFF, 0xAA, 0x55, 0x00}},
      {false, 0x1B, 0, {0x00, 0x55, 0xAA, 0xFF}},
      {true, 0xE4, 2, {8, 9, 10, 11}},
      {true, 0x1B, 1, {7, 6, 5, 4}},
      {true, 0xE4, 0, {0, 1, 2, 3}},
      {false, 0x00, 1, {0xFF, 0xFF, 0xFF, 0xFF}},  // the palette number has no effect on shades
  };
  for (const Case& c : cases) {
    EXPECT_EQ(palette_output_bytes(c.token_mode, c.reg, c.palette), c.expected)
        << "reg " << int(c.reg) << " palette " << int(c.palette) << " token " << c.token_mode;
  }
  // shades_of_palette is shade mode with palette 0, so it must match the second case.
  EXPECT_EQ(shades_of_palette(0x1B), (ShadePalette{0x00, 0x55, 0xAA, 0xFF}));
}

TEST(ShadePalette, FillValuesOfShadeNumbers) {
  EXPECT_EQ(shade_of_index(false, 3), 0x00);
  EXPECT_EQ(shade_of_index(true, 3), 3);
  EXPECT_EQ(shade_of_index(false, 0), 0xFF);
  EXPECT_EQ(shade_of_index(false, 1), 0xAA);
  EXPECT_EQ(shade_of_index(false, 2), 0x55);
}

// 11 splits as 11>>2=2 and 11&3=3; 5 splits as 1 and 1.
TEST(PaletteToken, SplitsIntoPaletteAndShadeAndRejectsTokensAboveEleven) {
  const auto eleven = palette_token_split(11);
  ASSERT_TRUE(eleven.has_value());
  EXPECT_EQ(eleven->palette, 2);
  EXPECT_EQ(eleven->shade, 3);
  const auto five = palette_token_split(5);
  ASSERT_TRUE(five.has_value());
  EXPECT_EQ(five->palette, 1);
  EXPECT_EQ(five->shade, 1);
  for (const std::uint8_t token : {12, 255}) {
    const auto bad = palette_token_split(token);
    ASSERT_FALSE(bad.has_value()) << int(token);
    EXPECT_EQ(bad.error(), "invalid palette pixel token");
  }
}

TEST(TileMapSlot, SignedTileDataMode) {
  struct Case {
    std::uint8_t id;
    std::size_t slot;
    std::size_t offset_8800;
  };
  // Id 0x7F is slot 256+127=383 at offset 0x800+0x7F0=0xFF0; id 0x80 is slot 128 at
  // 0x80*16-0x800=0.
  for (const Case c : {Case{0x00, 256, 0x800}, Case{0x7F, 383, 0xFF0}, Case{0x80, 128, 0x000},
                       Case{0xFF, 255, 0x7F0}, Case{0x01, 257, 0x810}}) {
    EXPECT_EQ(tile_map_slot(c.id), c.slot) << int(c.id);
    EXPECT_EQ(tile_offset_8800(c.id), c.offset_8800) << int(c.id);
  }
}

TEST(OamEntry, AttributeBits) {
  EXPECT_TRUE(attr_uses_obp1(0x10));
  EXPECT_TRUE(attr_flip_x(0x20));
  EXPECT_TRUE(attr_flip_y(0x40));
  EXPECT_TRUE(attr_behind_background(0x80));
  // Each mask sets every bit but the one under test, so other attribute bits cannot turn a flag
  // on.
  EXPECT_FALSE(attr_uses_obp1(0xEF));
  EXPECT_FALSE(attr_flip_x(0xDF));
  EXPECT_FALSE(attr_flip_y(0xBF));
  EXPECT_FALSE(attr_behind_background(0x7F));
}

}  // namespace
}  // namespace orv2::video
