/*
 * Checks fade levels, odd-length blocks, channel clamping, bit 15 and the white block against
 * hand-worked colours.
 */
#include <gtest/gtest.h>

#include "vivid/palette_shift.hpp"

namespace orv2::vivid {
namespace {

std::vector<std::uint8_t> words(std::initializer_list<std::uint16_t> list) {
  std::vector<std::uint8_t> out;
  for (std::uint16_t w : list) {
    out.push_back(static_cast<std::uint8_t>(w));
    out.push_back(static_cast<std::uint8_t>(w >> 8));
  }
  return out;
}

std::uint16_t rgb(unsigned r, unsigned g, unsigned b) { return static_cast<std::uint16_t>(r | g << 5 | b << 10); }

TEST(FadePalette, LevelsDarkenInQuartersOfSixteen) {
  // At level 48, white (31,31,31) loses 16 red and 4 green and blue, giving (15,27,27); at level
  // 16 there are three steps, giving green 19.
  const std::vector<std::uint8_t> block = words({rgb(31, 31, 31), rgb(20, 10, 2), rgb(0, 3, 31)});
  struct Case {
    std::uint8_t level;
    std::vector<std::uint8_t> expected;
  };
  const Case cases[] = {
      {0, std::vector<std::uint8_t>(6, 0)},
      {1, words({rgb(0, 15, 15), rgb(0, 0, 0), rgb(0, 0, 15)})},
      {16, words({rgb(0, 19, 19), rgb(0, 0, 0), rgb(0, 0, 19)})},
      {47, words({rgb(0, 23, 23), rgb(0, 2, 0), rgb(0, 0, 23)})},
      {48, words({rgb(15, 27, 27), rgb(4, 6, 0), rgb(0, 0, 27)})},
      {63, words({rgb(15, 27, 27), rgb(4, 6, 0), rgb(0, 0, 27)})},
      {64, block},
      {255, block},
  };
  for (const Case& c : cases) EXPECT_EQ(fade_palette(block, c.level), c.expected) << "level " << int{c.level};
}

TEST(FadePalette, OddBlocksKeepTheirWholeColours) {
  const std::vector<std::uint8_t> five = {0xFF, 0x7F, 0x1F, 0x00, 0xAA};
  // The second word is 0x001F, pure red 31, which fades to 15. The trailing 0xAA is dropped.
  EXPECT_EQ(fade_palette(five, 48), words({rgb(15, 27, 27), rgb(15, 0, 0)}));
  EXPECT_EQ(fade_palette(five, 64).size(), 4u);
  EXPECT_EQ(fade_palette(five, 0), std::vector<std::uint8_t>(5, 0));
}

TEST(ShiftRgb555, ChannelsClampAndBit15StaysClear) {
  // 0xFFFF has bit 15 set, so even a zero shift must clear it.
  const std::vector<std::uint8_t> block = words({0xFFFF, rgb(0, 0, 0), rgb(30, 1, 16)});
  EXPECT_EQ(shift_rgb555_channels(block, 40, 40, 40), words({rgb(31, 31, 31), rgb(31, 31, 31), rgb(31, 31, 31)}));
  EXPECT_EQ(shift_rgb555_channels(block, -40, -40, -40), words({0, 0, 0}));
  EXPECT_EQ(shift_rgb555_channels(block, 1, -1, 0), words({rgb(31, 30, 31), rgb(1, 0, 0), rgb(31, 0, 16)}));
  for (std::size_t i = 1; i < block.size(); i += 2) {
    // Each odd byte is a word's high byte, so its bit 7 is the word's bit 15.
    EXPECT_EQ(shift_rgb555_channels(block, 0, 0, 0)[i] & 0x80, 0) << i;
  }
  EXPECT_EQ(white_palette_block(std::vector<std::uint8_t>(5, 0)), words({0x7FFF, 0x7FFF}));
}

}  // namespace
}  // namespace orv2::vivid
