/*
 * Checks the colour model with worked values: BGR555 widening, parsing and refusing palette RAM
 * images, error texts, tile sampling with flips, banks and bounds, the priority rules of one
 * pixel, and row collection. ram_with_words and distinct_palettes build palette images whose
 * entries are easy to tell apart, so each expected colour shows which palette set and which entry
 * was read.
 */
#include "core/video/vqx.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orv2::video {
namespace {

// Palette RAM whose colour k is word(k).
std::vector<std::uint8_t> ram_with_words(std::uint16_t (*word)(std::size_t)) {
  // Writing the low byte first matches the little-endian order that from_ram reads.
  std::vector<std::uint8_t> ram(64);
  for (std::size_t k = 0; k < 32; ++k) {
    ram[2 * k] = static_cast<std::uint8_t>(word(k) & 0xFF);
    ram[2 * k + 1] = static_cast<std::uint8_t>(word(k) >> 8);
  }
  return ram;
}

TEST(VqxColour, WideningOfBgr555Words) {
  struct Case {
    std::uint16_t word;
    Rgb rgb;
  };
  // Red 16 widens to (16<<3)|(16>>2) = 128|4 = 132 and red 1 to 8; 0x8000 sets only the ignored
  // bit 15 and gives black, and 0xFFFF equals 0x7FFF.
  for (const Case c : {Case{0x7FFF, {255, 255, 255}}, Case{0xFFFF, {255, 255, 255}}, Case{0x001F, {255, 0, 0}},
                       Case{0x03E0, {0, 255, 0}}, Case{0x7C00, {0, 0, 255}}, Case{0x8000, {0, 0, 0}},
                       Case{0x0010, {132, 0, 0}}, Case{0x0001, {8, 0, 0}}}) {
    EXPECT_EQ(bgr555_to_rgb888(c.word), c.rgb) << std::hex << c.word;
  }
}

TEST(VqxPalette, ParsesSixtyFourBytesOfLittleEndianWords) {
  std::vector<std::uint8_t> ram(64, 0);
  ram[0] = 0xFF;
  ram[1] = 0xFF;  // bit 15 dropped: 0x7FFF
  // Bytes 62 and 63 hold entry 31, which is palette 7, colour 3.
  ram[62] = 0x1F;
  ram[63] = 0x00;
  const auto palette = VqxPalette::from_ram(ram);
  ASSERT_TRUE(palette.has_value());
  EXPECT_EQ(palette->color(0, 0), 0x7FFF);
  EXPECT_EQ(palette->color(7, 3), 0x001F);
  // Entry 14 was never written and stays zero.
  EXPECT_EQ(palette->color(3, 2), 0x0000);
}

TEST(VqxPalette, WrongLengthsAreRefusedWithTheirLength) {
  // Lengths below, just around and far above 64 are all refused with the length given.
  for (const std::size_t length : {0u, 63u, 65u, 128u}) {
    const auto palette = VqxPalette::from_ram(std::vector<std::uint8_t>(length, 0));
    ASSERT_FALSE(palette.has_value()) << length;
    EXPECT_EQ(palette.error(), VqxError::palette_length(length));
  }
  EXPECT_EQ(VqxError::palette_length(63).message(), "VQX palette RAM needs 64 bytes; got 63");
  EXPECT_EQ(VqxError::palette_length(65).message(), "VQX palette RAM needs 64 bytes; got 65");
}

TEST(VqxPalette, BackgroundImageIsCheckedFirst) {
  // Both images are wrong; actual 10 shows that the background error is the one returned.
  const auto both_bad = VqxPalettes::from_ram(std::vector<std::uint8_t>(10), std::vector<std::uint8_t>(20));
  ASSERT_FALSE(both_bad.has_value());
  EXPECT_EQ(both_bad.error().actual, 10u);
  const auto objects_bad = VqxPalettes::from_ram(std::vector<std::uint8_t>(64), std::vector<std::uint8_t>(20));
  ASSERT_FALSE(objects_bad.has_value());
  EXPECT_EQ(objects_bad.error().actual, 20u);
}

TEST(VqxError, Messages) {
  EXPECT_EQ(VqxError::invalid_index(4, 9).message(), "invalid VQX color 4 or palette 9");
  EXPECT_EQ(VqxError::tile_bounds().message(), "VQX tile sample exceeds bank or 8x8 tile bounds");
  EXPECT_EQ(VqxError::frame_length(23040, 23039).message(), "VQX layer lengths differ: 23040 and 23039");
}

TEST(VqxTileSample, BitsFlipsAndBanks) {
  // Bank 0: tile 1, row 0 has only its leftmost pixel set (colour 1), row 7 its rightmost
  // (colour 2). Bank 1: tile 0, row 0 all colour 3.
  std::vector<std::uint8_t> bank0(32, 0);
  // The tile at offset 16 has low byte 0x80 in row 0, its leftmost pixel colour 1, and high byte
  // 0x01 in row 7 (byte 16+14+1), its rightmost pixel colour 2.
  bank0[16] = 0x80;
  bank0[16 + 15] = 0x01;
  std::vector<std::uint8_t> bank1(16, 0);
  // Both planes of bank 1's row 0 are 0xFF, so every pixel of that row is colour 3.
  bank1[0] = 0xFF;
  bank1[1] = 0xFF;
  const VqxBanks banks{bank0, bank1};
  struct Case {
    const char* name;
    std::size_t offset;
    std::uint8_t attr, x, y;
    VqxTexel expected;
  };
  // With a y-flip, y 0 reads row 7, where x 7 reads bit 0 of the high byte and gives colour 2;
  // both flips make x 0 read that same bit. Attribute 0x85 gives palette 5, and its bit 7 leaves
  // the sample unchanged.
  const Case cases[] = {
      {"x 0 reads bit 7", 16, 0x00, 0, 0, {1, 0}},
      {"x 7 reads bit 0", 16, 0x00, 7, 0, {0, 0}},
      {"x-flip makes x 0 read bit 0", 16, 0x20, 0, 0, {0, 0}},
      {"x-flip makes x 7 read bit 7", 16, 0x20, 7, 0, {1, 0}},
      {"y-flip reads row 7", 16, 0x40, 7, 0, {2, 0}},
      {"both flips", 16, 0x60, 0, 0, {2, 0}},
      {"attr 0x08 reads bank 1", 0, 0x08, 3, 0, {3, 0}},
      {"palette from attr bits 0-2, priority bit ignored", 16, 0x85, 0, 0, {1, 5}},
  };
  for (const Case& c : cases) {
    const auto texel = vqx_tile_sample(banks, c.offset, c.attr, c.x, c.y);
    ASSERT_TRUE(texel.has_value()) << c.name;
    EXPECT_EQ(*texel, c.expected) << c.name;
  }
}

// Bank 0 holds two tiles; bank 1 holds only 8 bytes, less than one tile.
TEST(VqxTileSample, OutOfBoundsSamplesFail) {
  const std::vector<std::uint8_t> bank0(32, 0);
  const std::vector<std::uint8_t> bank1(8, 0);
  const VqxBanks banks{bank0, bank1};
  struct Case {
    const char* name;
    std::size_t offset;
    std::uint8_t attr, x, y;
  };
  // Offset 17 exceeds 32 - 16 = 16, and SIZE_MAX - 4 must fail without the offset wrapping round.
  const Case cases[] = {
      {"x 8", 0, 0, 8, 0},
      {"y 8", 0, 0, 0, 8},
      {"last byte past the bank", 17, 0, 0, 0},
      {"short bank 1", 0, 0x08, 0, 0},
      {"offset near the top of the address space", SIZE_MAX - 4, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto texel = vqx_tile_sample(banks, c.offset, c.attr, c.x, c.y);
    ASSERT_FALSE(texel.has_value()) << c.name;
    EXPECT_EQ(texel.error(), VqxError::tile_bounds()) << c.name;
  }
  // Offset 16 is the last whole tile of bank 0, and (7, 7) its last pixel.
  EXPECT_TRUE(vqx_tile_sample(banks, 16, 0, 7, 7).has_value());
}

// Background entry k is red k and object entry k is blue k, so a result shows both the entry (4 *
// palette + colour) and which set it came from.
VqxPalettes distinct_palettes() {
  const auto background = ram_with_words([](std::size_t k) { return static_cast<std::uint16_t>(k); });
  const auto objects = ram_with_words([](std::size_t k) { return static_cast<std::uint16_t>(k << 10); });
  return *VqxPalettes::from_ram(background, objects);
}

TEST(VqxComposePixel, PriorityRules) {
  const VqxPalettes palettes = distinct_palettes();
  // Background palette 1, colour 2 is word 6 (red 6); object palette 2, colour 1 is word 9 << 10.
  const Rgb bg = bgr555_to_rgb888(6);
  const Rgb obj = bgr555_to_rgb888(9 << 10);
  // Background palette 1, colour 0 is entry 4.
  const Rgb bg_colour0 = bgr555_to_rgb888(4);
  struct Case {
    const char* name;
    VqxSample background, object;
    bool master;
    Rgb expected;
  };
  // Samples are {flag, colour, palette}. An object flag of 2 means no object; a background colour
  // of 0 never hides an object, even with the priority bits set.
  const Case cases[] = {
      {"object colour 0 shows the background", {0, 2, 1}, {0, 0, 2}, true, bg},
      {"no object pixel shows the background", {0, 2, 1}, {2, 1, 2}, false, bg},
      {"opaque object in front", {0, 2, 1}, {0, 1, 2}, true, obj},
      {"master clear: object beats a priority tile", {1, 2, 1}, {0, 1, 2}, false, obj},
      {"master clear: object beats its own behind flag", {0, 2, 1}, {1, 1, 2}, false, obj},
      {"master set: priority tile hides the object", {1, 2, 1}, {0, 1, 2}, true, bg},
      {"master set: behind object hidden by colour 2", {0, 2, 1}, {1, 1, 2}, true, bg},
      {"master set: background colour 0 never hides", {1, 0, 1}, {1, 1, 2}, true, obj},
      {"background colour 0 shown when no object", {1, 0, 1}, {2, 0, 0}, true, bg_colour0},
  };
  for (const Case& c : cases) {
    const auto rgb = vqx_compose_pixel(c.background, c.object, c.master, palettes);
    ASSERT_TRUE(rgb.has_value()) << c.name;
    EXPECT_EQ(*rgb, c.expected) << c.name;
  }
}

TEST(VqxComposePixel, InvalidIndicesOfTheShownSampleAreErrors) {
  const VqxPalettes palettes = distinct_palettes();
  // The object is absent, so the background is shown, and its palette 9 is refused.
  const auto bad_palette = vqx_compose_pixel({0, 1, 9}, {2, 0, 0}, false, palettes);
  ASSERT_FALSE(bad_palette.has_value());
  EXPECT_EQ(bad_palette.error(), VqxError::invalid_index(1, 9));
  // An object colour of 4 is not 0, so the object wins and its colour is refused.
  const auto bad_colour = vqx_compose_pixel({0, 1, 0}, {0, 4, 0}, false, palettes);
  ASSERT_FALSE(bad_colour.has_value());
  EXPECT_EQ(bad_colour.error(), VqxError::invalid_index(4, 0));
}

TEST(CollectVqxLayer, ComposesPairsInOrderAndRefusesUnequalRows) {
  const VqxPalettes palettes = distinct_palettes();
  // Pixel 0 has no object and reads background entry 1; pixel 1 reads background entry 31; pixel
  // 2's opaque object reads object entry 31, which is blue 31.
  const std::vector<VqxSample> background = {{0, 1, 0}, {0, 3, 7}, {0, 0, 0}};
  const std::vector<VqxSample> objects = {{2, 0, 0}, {2, 0, 0}, {0, 3, 7}};
  const auto row = collect_vqx_layer(background, objects, true, palettes);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(*row, (std::vector<Rgb>{bgr555_to_rgb888(1), bgr555_to_rgb888(31), bgr555_to_rgb888(31 << 10)}));

  // Two object samples against three background samples fail before any pixel is composed.
  const auto unequal = collect_vqx_layer(background, std::vector<VqxSample>(2, VqxSample{2, 0, 0}), true, palettes);
  ASSERT_FALSE(unequal.has_value());
  EXPECT_EQ(unequal.error(), VqxError::frame_length(3, 2));
}

}  // namespace
}  // namespace orv2::video
