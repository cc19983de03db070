/*
 * Checks centring of a numbered 160 x 144 screen into smaller and larger views, a small RGB
 * picture with a fill border, a zero-width view, and blits clipped in both pixel sizes.
 */
#include <gtest/gtest.h>

#include "runtime/render/frame_helpers.hpp"

namespace orv2::render {
namespace {

// A 160 x 144 picture whose pixel (x, y) is (x + 3y) mod 251.
std::vector<std::uint8_t> numbered_screen() {
  // Any pixel's expected value can be recomputed from its coordinates, so a misplaced copy shows
  // up.
  std::vector<std::uint8_t> p(160 * 144);
  for (int y = 0; y < 144; ++y) {
    for (int x = 0; x < 160; ++x) p[static_cast<std::size_t>(y) * 160 + x] = static_cast<std::uint8_t>((x + 3 * y) % 251);
  }
  return p;
}

TEST(FrameHelpers, CentringKeepsTheMiddleOfALargerPictureAndBordersASmallerOne) {
  const std::vector<std::uint8_t> screen = numbered_screen();
  // For a 150 x 100 view the offsets are (-5, -22). View pixel (0, 0) shows screen (5, 22), and
  // view pixel (149, 99) shows screen (154, 121).
  const video::ShadeFrame small = centre_shade_frame(screen, 160, 144, 150, 100, 0x55);
  ASSERT_EQ(small.pixels.size(), 150u * 100u);
  EXPECT_EQ(small.pixels[0], screen[22 * 160 + 5]);
  EXPECT_EQ(small.pixels[99 * 150 + 149], screen[121 * 160 + 154]);

  // For a 171 x 150 view the offsets are (5, 3). The picture fills columns 5 to 164 and rows 3 to
  // 146, and the fill surrounds it.
  const video::ShadeFrame big = centre_shade_frame(screen, 160, 144, 171, 150, 0x55);
  EXPECT_EQ(big.pixels[0], 0x55);
  EXPECT_EQ(big.pixels[3 * 171 + 4], 0x55);
  EXPECT_EQ(big.pixels[3 * 171 + 5], screen[0]);
  EXPECT_EQ(big.pixels[146 * 171 + 164], screen[143 * 160 + 159]);
  EXPECT_EQ(big.pixels[146 * 171 + 165], 0x55);

  // A 2 x 2 picture in a 4 x 3 view has offsets (1, 0). Rows 0 and 1 show it in columns 1 and 2,
  // and row 2 is all fill.
  const video::RgbFrame rgb = centre_rgb_frame(solid_rgb_frame({1, 2, 3}, 4), 2, 2, 4, 3, {9, 9, 9});
  EXPECT_EQ(rgb.pixels, (std::vector<std::uint8_t>{9, 9, 9, 1, 2, 3, 1, 2, 3, 9, 9, 9, 9, 9, 9, 1, 2, 3, 1, 2, 3,
                                                   9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
  EXPECT_TRUE(centre_shade_frame(screen, 160, 144, 0, 10, 0).pixels.empty());
}

TEST(FrameHelpers, BlitClipsToTheDestination) {
  const std::vector<std::uint8_t> screen = numbered_screen();
  std::vector<std::uint8_t> dest(10 * 6, 0xEE);
  // Source rows 136 onward from column 80 land at (7, 3). Only columns 7 to 9 and rows 3 to 5 of
  // the 10 x 6 destination receive them.
  blit_shade_rows(dest, 10, 6, screen, {80, 136, 80, 8}, 7, 3);  // 3 x 3 of it lands
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) {
      const std::uint8_t expected = x >= 7 && y >= 3 ? screen[static_cast<std::size_t>(136 + y - 3) * 160 + 80 + x - 7] : 0xEE;
      EXPECT_EQ(dest[static_cast<std::size_t>(y) * 10 + x], expected) << x << "," << y;
    }
  }
  std::vector<std::uint8_t> rgb(2 * 2 * 3, 0);
  // At (-1, -1), only source pixel (1, 1) lands, at destination (0, 0). The other three
  // destination pixels stay 0.
  blit_rgb_rows(rgb, 2, 2, solid_rgb_frame({4, 5, 6}, 160 * 2), {0, 0, 2, 2}, -1, -1);
  EXPECT_EQ(rgb, (std::vector<std::uint8_t>{4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(new_tile_block(), std::vector<std::uint8_t>(6144, 0));
}

}  // namespace
}  // namespace orv2::render
