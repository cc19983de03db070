// Golden pictures of the level picture on the hand-made picture level. After an intended change
// re-create them with:
//   ORV2_UPDATE_GOLDEN=1 build/test/orv2_runtime_tests --gtest_filter='LevelPictureGolden*'
// and look at the new files under tests/golden/ before committing them.

#include <string>

#include <gtest/gtest.h>

#include "runtime/render/level_picture.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/picture_level.hpp"

namespace orv2::render {
namespace {

namespace m = test::picture_metatiles;
namespace s = test::picture_sprites;

void expect_golden(const test::PictureLevel& level, ViewGeometry view, const std::string& name) {
  const auto frame = render_level_frame(level.input(view));
  ASSERT_TRUE(frame.has_value()) << frame.error();
  const std::string difference = test::compare_golden(*frame, name);
  EXPECT_TRUE(difference.empty()) << difference;
}

std::uint32_t cell_of(std::uint32_t column, std::uint32_t row, std::uint32_t width_screens) {
  return row * width_screens * 16 + column;
}

std::uint32_t position(std::uint16_t x, std::uint16_t y) {
  return (std::uint32_t{y} << 16) | x;
}

// Every sprite group once, with overlaps that show their order: the player over an object,
// two objects at the same x (the first listed wins), a y-flipped object left of them (drawn
// first), a fireball, an effect, the marker's metasprite, the shield and a raw sprite.
test::PictureLevel level_with_sprites() {
  test::PictureLevel level = test::picture_level();
  level.with_draw = true;
  level.draw = test::picture_draw_state();
  level::LevelDrawState& draw = level.draw;
  const std::uint16_t cx = level.camera_x;
  const std::uint16_t cy = level.camera_y;
  draw.player_visible = 1;
  draw.player_x = static_cast<std::uint16_t>(cx - 30);
  draw.player_y = static_cast<std::uint16_t>(cy + 10);
  draw.player_frame = s::kPlayerFrame;
  draw.shield_visible = 1;
  draw.shield_x = draw.player_x;
  draw.shield_y = draw.player_y;
  draw.shield_frame = s::kShieldFrame;
  draw.marker_visible = 1;
  draw.marker_rise = 8;
  draw.marker_kind = 5;
  draw.fireball_sprites = {
      {position(static_cast<std::uint16_t>(cx + 20), static_cast<std::uint16_t>(cy - 20)), s::kShotFrame}};
  draw.effect_sprites = {
      {position(static_cast<std::uint16_t>(cx + 40), static_cast<std::uint16_t>(cy - 40)), s::kShotFrame}};
  draw.object_sprites = {
      {150, 180, s::kObjectSprite, 0x00, 3},
      {150, 184, s::kObjectSprite, 0x20, 4},
      {100, 150, s::kObjectSprite, 0x40, 5},
      {104, 206, s::kObjectSprite, 0x10, 6},  // under the player
      {120, 120, 7, 0x00, 7},                 // no metasprite 7: not drawn
      {110, 178, 1, 0x80, 8},                 // behind the bricks, shown below them
  };
  draw.raw_sprites = {{40, 20, s::kSquare, 0x10}};
  return level;
}

TEST(LevelPictureGolden, ExactViewLayoutOverridesAndStrip) {
  test::PictureLevel level = test::picture_level();
  level.overrides = {
      {cell_of(6, 10, 2), m::kTwentyFour},  // override 24: tile 255 in all four quarters
      {cell_of(8, 10, 2), m::kSky},         // the first record of a cell wins...
      {cell_of(8, 10, 2), m::kBlock},       // ...over this one
  };
  expect_golden(level, {160, 144}, "level_exact_overrides");
}

TEST(LevelPictureGolden, ExactViewSpriteGroups) {
  expect_golden(level_with_sprites(), {160, 144}, "level_exact_sprites");
}

TEST(LevelPictureGolden, SplitRegions) {
  test::PictureLevel level = test::picture_level();
  level.with_draw = true;
  level.draw = test::picture_draw_state();
  level.draw.split_offset_x = 96;
  level.draw.split_offset_y = -16;
  level.draw.split_column = 120;  // view column 80
  level.draw.split_mode = level::kSplitLeft;
  expect_golden(level, {160, 144}, "level_split_left");
  level.draw.split_mode = level::kSplitRight;
  expect_golden(level, {160, 144}, "level_split_right");
}

TEST(LevelPictureGolden, WideViewWithSprites) {
  test::PictureLevel level = level_with_sprites();
  level.camera_x = 200;
  level.camera_y = 176;
  expect_golden(level, {240, 160}, "level_wide_240x160");
}

TEST(LevelPictureGolden, StatusBarApart) {
  test::PictureLevel level = level_with_sprites();
  level.hud_apart = true;
  expect_golden(level, {240, 160}, "level_hud_apart_240x160");
}

TEST(LevelPictureGolden, ScenerySkyCellsInTheExactView) {
  test::PictureLevel level = test::picture_level();
  level.with_scenery = true;
  auto canvas = scenery::SceneryCanvas::from_paints(
      std::vector<scenery::SceneryPaint>{{2, 11, m::kHill}, {3, 11, m::kHill}, {6, 10, m::kHill}},
      m::kTableSize);
  ASSERT_TRUE(canvas.has_value()) << canvas.error();
  level.scenery = *canvas;
  // A changed level cell hides the scenery painted on it.
  level.overrides = {{cell_of(6, 10, 2), m::kBlock}};
  expect_golden(level, {160, 144}, "level_exact_scenery");
}

// A one-screen level in a view wider and taller than it: the fill right of and below the
// level, scenery cells there and over the level, an override in the grid, the status bar apart.
TEST(LevelPictureGolden, MarginsOfASmallLevel) {
  test::PictureLevel level = test::picture_level();
  const std::vector<std::uint8_t> full = level.cells;
  level.resize(1, 1, m::kSky);
  for (std::size_t row = 0; row < 16; ++row) {
    for (std::size_t column = 0; column < 16; ++column) {
      level.set_cell(column, row, full[row * 32 + column]);
    }
  }
  // Ground along the top, under the status groups, so that their outline shows.
  for (std::size_t column = 0; column < 16; ++column) {
    level.set_cell(column, 0, m::kGround);
  }
  level.camera_x = 128;
  level.camera_y = 128;
  level.hud_apart = true;
  level.with_scenery = true;
  std::vector<scenery::SceneryPaint> paints;
  for (std::int16_t column = 16; column < 20; ++column) {
    paints.push_back({column, 14, m::kGround});
    paints.push_back({column, 15, m::kGround});
    paints.push_back({column, 12, m::kHill});
  }
  paints.push_back({2, 16, m::kBrick});
  paints.push_back({1, 5, m::kCloud});
  auto canvas = scenery::SceneryCanvas::from_paints(paints, m::kTableSize);
  ASSERT_TRUE(canvas.has_value()) << canvas.error();
  level.scenery = *canvas;
  level.overrides = {{cell_of(7, 10, 1), m::kTwentyFour}};
  expect_golden(level, {320, 288}, "level_margins_320x288");
}

// A large view near the level's left edge while smoothing: the bordered background reaches
// left of the ring's origin, where the ring folds in the level's far columns; the margin pass
// draws the level's own first columns there instead.
TEST(LevelPictureGolden, SmoothedWideViewNearTheLevelEdge) {
  test::PictureLevel level = test::picture_level();
  level.camera_x = 122;  // origin x 2, background shifted right by 2
  level.camera_y = 176;
  level.with_scenery = true;
  auto canvas = scenery::SceneryCanvas::from_paints(std::vector<scenery::SceneryPaint>{{-1, 13, m::kBrick}},
                                                    m::kTableSize);
  ASSERT_TRUE(canvas.has_value()) << canvas.error();
  level.scenery = *canvas;
  for (std::size_t row = 8; row <= 12; ++row) {
    level.set_cell(16, row, m::kBlock);  // level x 256: what the ring folds to view x -2
  }
  level.motion.camera = {6, 3};
  expect_golden(level, {240, 160}, "level_wide_smoothed_edge");

  const auto frame = render_level_frame(level.input({240, 160}));
  ASSERT_TRUE(frame.has_value());
  for (int y = 40; y < 100; ++y) {
    EXPECT_EQ(frame->pixels[static_cast<std::size_t>(y) * 240], 0xFF) << y;  // sky at level x 0
  }
}

TEST(LevelPictureGolden, SmoothedAtScaleTwo) {
  test::PictureLevel level = level_with_sprites();
  level.motion.scale = 2;
  level.motion.camera = {3, -2};
  level.motion.player = {1, 1};
  level.motion.shield = {5, 0};
  level.motion.objects = {{4, -3, 0}};
  level.motion.fireballs = {};  // the fireball takes the camera's offset
  level.motion.effects = {{0, 4}};
  expect_golden(level, {160, 144}, "level_smoothed_scale2");
}

}  // namespace
}  // namespace orv2::render
