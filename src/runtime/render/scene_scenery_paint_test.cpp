#include <gtest/gtest.h>

#include "runtime/render/scene_scenery_paint.hpp"

namespace orv2::render {
namespace {

// The fixed picture: pixel i holds i mod 256 except that block m's top-left pixel holds 200 + m
// for the blocks used here.
std::vector<std::uint8_t> fixed_picture() {
  std::vector<std::uint8_t> p(video::kScreenPixels);
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i % 199);
  return p;
}

scenery::SceneryCanvas canvas_of(std::initializer_list<scenery::SceneryPaint> paints) {
  return *scenery::SceneryCanvas::from_paints(std::vector<scenery::SceneryPaint>(paints), 90);
}

std::size_t block_pixel(int m, int u, int v) {
  return static_cast<std::size_t>((m % 10) * 16 + u + ((m / 10) * 16 + v) * 160);
}

TEST(SceneScenery, MarginPixelsTakeTheirCellsBlock) {
  const std::vector<std::uint8_t> fixed = fixed_picture();
  const scenery::SceneryCanvas canvas = canvas_of({{-3, 0, 17}, {10, 1, 42}});
  const std::vector<PixelRect> rects = {{0, 0, 160, 144}};
  std::vector<std::uint8_t> frame(240 * 144, 0xEE);
  paint_margin_scenery_shade({frame, 1, 240, 144}, {canvas, fixed, {40, 0}, rects, {}});
  // View (0, 0) is screen (-40, 0): cell (-3, 0), block pixel (8, 0).
  EXPECT_EQ(frame[0], fixed[block_pixel(17, 8, 0)]);
  EXPECT_EQ(frame[static_cast<std::size_t>(5) * 240 + 7], fixed[block_pixel(17, 15, 5)]);
  // Cell (-2, 0) is empty, the screen itself is never painted by the margin painter.
  EXPECT_EQ(frame[8], 0xEE);
  EXPECT_EQ(frame[40], 0xEE);
  // Right margin: screen x 160..175 is cell 10; row 16..31 is cell row 1.
  EXPECT_EQ(frame[static_cast<std::size_t>(20) * 240 + 200], fixed[block_pixel(42, 0, 4)]);

  // A status mask or a rectangle keeps the fill; a view of exactly 160 x 144 or a frame of
  // another size is left alone.
  std::vector<std::uint8_t> masked(240 * 144, 0xEE);
  std::vector<std::uint8_t> mask(240 * 144, 0);
  mask[0] = 1;
  const std::vector<PixelRect> strip = {{0, 0, 160, 144}, {-40, 5, 8, 1}};
  paint_margin_scenery_shade({masked, 1, 240, 144}, {canvas, fixed, {40, 0}, strip, mask});
  EXPECT_EQ(masked[0], 0xEE);
  EXPECT_EQ(masked[static_cast<std::size_t>(5) * 240 + 7], 0xEE);
  EXPECT_EQ(masked[1], fixed[block_pixel(17, 9, 0)]);
  std::vector<std::uint8_t> exact(160 * 144, 0xEE);
  paint_margin_scenery_shade({exact, 1, 160, 144}, {canvas, fixed, {0, 0}, rects, {}});
  EXPECT_EQ(exact, std::vector<std::uint8_t>(160 * 144, 0xEE));
  std::vector<std::uint8_t> short_frame(240 * 144 - 1, 0xEE);
  paint_margin_scenery_shade({short_frame, 1, 240, 144}, {canvas, fixed, {40, 0}, rects, {}});
  EXPECT_EQ(short_frame[0], 0xEE);
}

TEST(SceneScenery, MarginPaintFillsEveryOutputPixelAtScale) {
  const std::vector<std::uint8_t> fixed = fixed_picture();
  const scenery::SceneryCanvas canvas = canvas_of({{-1, 0, 3}});
  const std::vector<PixelRect> rects = {{0, 0, 160, 144}};
  std::vector<std::uint8_t> frame(170 * 2 * 144 * 2, 0xEE);
  paint_margin_scenery_shade({frame, 2, 170, 144}, {canvas, fixed, {5, 0}, rects, {}});
  // View pixel (4, 1) is screen (-1, 1): block 3's pixel (15, 1), over output 8..9 x 2..3.
  for (int y = 2; y < 4; ++y) {
    for (int x = 8; x < 10; ++x) EXPECT_EQ(frame[static_cast<std::size_t>(y) * 340 + x], fixed[block_pixel(3, 15, 1)]);
  }
  EXPECT_EQ(frame[static_cast<std::size_t>(2) * 340 + 10], 0xEE);
}

TEST(SceneScenery, InsidePaintSparesSpritesAndLaterRectangles) {
  const std::vector<std::uint8_t> fixed = fixed_picture();
  const scenery::SceneryCanvas canvas = canvas_of({{0, 0, 55}, {1, 0, 56}});
  const std::vector<PixelRect> rects = {{0, 0, 160, 144}, {16, 0, 16, 8}};
  std::vector<std::uint8_t> frame(160 * 144, 0xEE);
  std::vector<std::uint8_t> tokens(160 * 144, 0);
  tokens[1] = 5;  // a sprite pixel
  paint_fixed_scene_scenery_shade({frame, 1, 160, 144}, tokens, {canvas, fixed, {0, 0}, rects, {}});
  EXPECT_EQ(frame[0], fixed[block_pixel(55, 0, 0)]);
  EXPECT_EQ(frame[1], 0xEE);
  EXPECT_EQ(frame[16], 0xEE);                        // inside the second rectangle
  EXPECT_EQ(frame[8 * 160 + 16], fixed[block_pixel(56, 0, 8)]);
  EXPECT_EQ(frame[32], 0xEE);                        // no cell
  std::vector<std::uint8_t> other(160 * 144, 0xEE);
  paint_fixed_scene_scenery_shade({other, 1, 160, 144}, std::vector<std::uint8_t>(10, 0), {canvas, fixed, {0, 0}, rects, {}});
  EXPECT_EQ(other[0], 0xEE);

  // The colour twin replaces only pixels that still show the fixed picture.
  std::vector<std::uint8_t> rgb_fixed(video::kScreenPixels * 3);
  for (std::size_t i = 0; i < fixed.size(); ++i) rgb_fixed[i * 3] = rgb_fixed[i * 3 + 1] = rgb_fixed[i * 3 + 2] = fixed[i];
  std::vector<std::uint8_t> rgb = rgb_fixed;
  rgb[3 * 3] = 1;  // pixel 3 was drawn over
  std::vector<std::uint8_t> pairs(160 * 144 * 2, 0);
  paint_fixed_scene_scenery_rgb({rgb, 1, 160, 144}, pairs, {canvas, rgb_fixed, {0, 0}, rects, {}});
  EXPECT_EQ(rgb[0], fixed[block_pixel(55, 0, 0)]);
  EXPECT_EQ(rgb[3 * 3], 1);
}

TEST(SceneScenery, TileMapScreenUsesTheSignedSlotsAndColourZeroBeyond) {
  video::TileSet tiles(300);
  tiles[256 + 0x01].fill(1);
  tiles[0x81].fill(2);
  std::vector<std::uint8_t> map(1024, 0x01);
  map[1] = 0x81;
  map[2] = 0x40;  // slot 320, past the set
  const video::ShadeFrame f = render_tile_map_screen(map, tiles, video::palette_output_bytes(false, 0xE4, 0));
  EXPECT_EQ(f.pixels[0], 0xAA);
  EXPECT_EQ(f.pixels[8], 0x55);
  EXPECT_EQ(f.pixels[16], 0xFF);
  const video::ShadeFrame cut = render_tile_map_screen(std::vector<std::uint8_t>(2, 0x81), tiles,
                                                       video::palette_output_bytes(false, 0xE4, 0));
  EXPECT_EQ(cut.pixels[16], 0xFF);  // beyond the map: slot 256, colour 0
}

}  // namespace
}  // namespace orv2::render
