#include "vivid/level_palettes.hpp"

#include <gtest/gtest.h>

#include "tests/support/vivid_level_fixture.hpp"

namespace orv2::vivid {
namespace {

const Presentation& presentation() {
  return *test::vivid_fixture_presentation();
}

Bytes block(std::uint8_t value, std::size_t length = 64) {
  return Bytes(length, value);
}

TEST(VividLevelPalettes, SlotKindChoosesTheImageOrTheDefaults) {
  const Bytes& bank = presentation().banks.at(0x26);
  auto image = vivid_palette_bytes(presentation(), 1, 0x5A40, block(0xAA));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(*image, Bytes(bank.begin() + 0x1A40, bank.begin() + 0x1A40 + 64));

  // Only 16 bytes remain at 0x7FF0; below 0x4000 nothing is banked.
  for (const std::uint16_t id : {std::uint16_t{0x7FF0}, std::uint16_t{0x3FFF}}) {
    auto missing = vivid_palette_bytes(presentation(), 1, id, block(0xAA));
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), id == 0x7FF0 ? "Vivid palette $7FF0 missing; re-import the Vivid ROM"
                                            : "Vivid palette $3FFF missing; re-import the Vivid ROM");
  }

  // Any other kind copies the defaults, whatever their length.
  for (const std::uint16_t kind : {std::uint16_t{0}, std::uint16_t{2}, std::uint16_t{0x101}}) {
    auto defaults = vivid_palette_bytes(presentation(), kind, 0x5A40, block(0x33, 10));
    ASSERT_TRUE(defaults.has_value());
    EXPECT_EQ(*defaults, block(0x33, 10)) << "kind " << kind;
  }
}

TEST(VividLevelPalettes, OverridesTouchOnlyTheObjectBlockAndTheLastPairWins) {
  const std::vector<level::PaletteByte> pairs = {{3, 0x10}, {70, 1}, {3, 0x20}, {63, 0x44}};
  const VividPaletteSlots slots{{0, 0}, {0, 0}, pairs};
  auto blocks = vivid_level_palettes(slots, block(0x11), block(0x22), presentation());
  ASSERT_TRUE(blocks.has_value());
  EXPECT_EQ(blocks->background, block(0x11));
  Bytes objects = block(0x22);
  objects[3] = 0x20;
  objects[63] = 0x44;
  EXPECT_EQ(blocks->objects, objects);
}

TEST(VividLevelPalettes, BackgroundErrorComesFirst) {
  const VividPaletteSlots slots{{1, 0x7FF8}, {1, 0x7FF0}, {}};
  auto blocks = vivid_level_palettes(slots, block(0), block(0), presentation());
  ASSERT_FALSE(blocks.has_value());
  EXPECT_EQ(blocks.error(), "Vivid palette $7FF8 missing; re-import the Vivid ROM");
}

TEST(VividLevelPalettes, DarkeningLowersEachChannelToZeroAtMost) {
  struct Case {
    Bytes in;
    std::uint8_t r, g, b;
    Bytes out;
  };
  const Case cases[] = {
      {{0xFF, 0x7F}, 18, 8, 4, {0xED, 0x6E}},        // 0x7FFF -> red 13, green 23, blue 27 = 0x6EED
      {{0x00, 0x00}, 18, 8, 4, {0x00, 0x00}},        // black stays black
      {{0xFF, 0xFF}, 0, 0, 0, {0xFF, 0x7F}},         // bit 15 is dropped
      {{0x1F, 0x00, 0x07}, 8, 4, 4, {0x17, 0x00}},   // an odd last byte is dropped
      {{0x42, 0x08}, 31, 31, 31, {0x00, 0x00}},      // amounts larger than the channels
  };
  for (const Case& c : cases) {
    EXPECT_EQ(darken_rgb555_channels(c.in, c.r, c.g, c.b), c.out) << int{c.in[0]} << "," << int{c.in[1]};
  }
  // The fade: strength bit 4 picks the strong amounts; no fade leaves the block alone.
  const Bytes white = {0xFF, 0x7F, 0xFF};
  EXPECT_EQ(fade_level_background(white, 1, 0x10), (Bytes{0xED, 0x6E}));
  EXPECT_EQ(fade_level_background(white, 1, 0xE4), (Bytes{0x77, 0x6F}));  // red 23, green 27, blue 27
  EXPECT_EQ(fade_level_background(white, 0, 0x10), white);
}

}  // namespace
}  // namespace orv2::vivid
