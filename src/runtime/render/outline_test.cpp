#include <algorithm>
#include <array>

#include <gtest/gtest.h>

#include "runtime/render/outline.hpp"

namespace orv2::render {
namespace {

constexpr std::uint8_t kBack = 0xFF;

// A 160-wide picture of the background value with the given pixels set to 0x00.
std::vector<std::uint8_t> band_with(std::initializer_list<std::pair<int, int>> points) {
  std::vector<std::uint8_t> p(160 * 16, kBack);
  for (const auto& [x, y] : points) p[static_cast<std::size_t>(y) * 160 + x] = 0x00;
  return p;
}

TEST(Outline, AnIsolatedPixelGetsAThreeByThreeBlock) {
  const std::array<TilePlacement, 2> entries = {{{0, 0, 0}, {1, 1, 0}}};
  const std::vector<std::uint8_t> band = band_with({{3, 4}});  // tile 0, pixel (3, 4)
  std::vector<OverlayCell> cells;
  outline_hub_tiles_view(entries, 2, 20, 10, 40, 30, cells, band, {0, 0}, kBack);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const OverlayCell cell = cells[static_cast<std::size_t>(y) * 40 + x];
      const bool centre = x == 23 && y == 14;
      const bool ring = !centre && x >= 22 && x <= 24 && y >= 13 && y <= 15;
      const OverlayCell expected = centre ? OverlayCell{1, 0x00} : ring ? OverlayCell{1, kBack} : OverlayCell{};
      EXPECT_EQ(cell, expected) << x << "," << y;
    }
  }
}

TEST(Outline, CornerPixelsReachOutsideTheBlockAndTheViewClips) {
  const std::array<TilePlacement, 1> entries = {{{1, 0, 0}}};
  const std::vector<std::uint8_t> band = band_with({{8, 8}});  // tile 1 of a band at y 8: its (0, 0)
  std::vector<OverlayCell> cells;
  outline_hub_tiles_view(entries, 2, 1, 1, 10, 10, cells, band, {0, 8}, kBack);
  EXPECT_EQ(cells[11], (OverlayCell{1, 0x00}));  // (1, 1): the block's first pixel
  EXPECT_EQ(cells[0], (OverlayCell{1, kBack}));  // (0, 0): its outline
  // Sources at or past the limit are left out; a block past the view's edge is clipped.
  outline_hub_tiles_view(entries, 1, 1, 1, 10, 10, cells = {}, band, {0, 8}, kBack);
  for (const OverlayCell& c : cells) EXPECT_EQ(c, OverlayCell{});
  // At (-1, -1) the pixel falls outside; only its outline's corner (0, 0) is left.
  outline_hub_tiles_view(entries, 2, -1, -1, 10, 10, cells = {}, band, {0, 8}, kBack);
  EXPECT_EQ(cells[0], (OverlayCell{1, kBack}));
  EXPECT_EQ(cells[1], OverlayCell{});
  EXPECT_EQ(cells[10], OverlayCell{});
}

TEST(Outline, ThreeBytePictureFollowsTheSameRule) {
  const std::array<TilePlacement, 1> entries = {{{0, 0, 0}}};
  std::vector<std::uint8_t> band(160 * 8 * 3, kBack);
  band[(2 * 160 + 5) * 3 + 1] = 7;  // one byte of pixel (5, 2) differs from the background
  std::vector<OverlayPixel> cells;
  outline_hub_tiles(entries, 1, 8, 8, 20, 20, cells, band, {0, 0}, kBack);
  EXPECT_EQ(cells[static_cast<std::size_t>(10) * 20 + 13], (OverlayPixel{1, {kBack, 7, kBack}}));
  EXPECT_EQ(cells[static_cast<std::size_t>(9) * 20 + 12], (OverlayPixel{1, {kBack, kBack, kBack}}));
  EXPECT_EQ(cells[static_cast<std::size_t>(8) * 20 + 12], OverlayPixel{});
}

TEST(Outline, LevelStatusGroupsMaskTheirTilesAndOutlines) {
  // Every status cell shows tile 0x80, solid colour 3; palette 0xE4 shows it as shade 3.
  std::vector<std::uint8_t> tiles(4096, 0);
  for (std::size_t i = 0; i < 16; ++i) tiles[video::tile_offset_8800(0x80) + i] = 0xFF;
  const std::vector<std::uint8_t> row(20, 0x80);
  std::vector<std::uint8_t> mask(320 * 40, 0);
  outline_scenery_tiles(hud_apart_left_group(), row, 8, 8, 320, 40, mask, tiles, 0xE4);
  outline_scenery_tiles(hud_apart_right_group(), row, 280, 8, 320, 40, mask, tiles, 0xE4);
  const auto at = [&](int x, int y) { return mask[static_cast<std::size_t>(y) * 320 + x]; };
  // Left: columns 0..9 of row 0 (cell 4's column 4 is empty inside the block), 0..3 of row 1.
  EXPECT_EQ(at(7, 7), 1);
  EXPECT_EQ(at(88, 7), 1);
  EXPECT_EQ(at(89, 7), 0);
  EXPECT_EQ(at(7, 24), 1);
  EXPECT_EQ(at(40, 24), 1);   // outline under column 4 of row 1
  EXPECT_EQ(at(41, 24), 0);   // beyond row 1's last tile and its outline
  EXPECT_EQ(at(44, 12), 0);   // inside the gap of cell 4, beyond its neighbours' outlines
  EXPECT_EQ(at(7, 25), 0);
  // Right: x 279..312, rows 7..16.
  EXPECT_EQ(at(279, 7), 1);
  EXPECT_EQ(at(312, 16), 1);
  EXPECT_EQ(at(313, 10), 0);
  EXPECT_EQ(at(290, 17), 0);
  // A palette that shows colour 3 as shade 0 makes every pixel background.
  std::vector<std::uint8_t> blank(320 * 40, 0);
  outline_scenery_tiles(hud_apart_left_group(), row, 8, 8, 320, 40, blank, tiles, 0x24);
  EXPECT_EQ(std::count(blank.begin(), blank.end(), 1), 0);
}

}  // namespace
}  // namespace orv2::render
