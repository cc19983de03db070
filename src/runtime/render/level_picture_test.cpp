#include "runtime/render/level_picture.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/picture_level.hpp"

namespace orv2::render {
namespace {

namespace m = test::picture_metatiles;
namespace t = test::picture_tiles;
namespace s = test::picture_sprites;

constexpr std::uint8_t kWhite = 0xFF;

video::ShadeFrame render(const test::PictureLevel& level, ViewGeometry view) {
  auto frame = render_level_frame(level.input(view));
  EXPECT_TRUE(frame.has_value()) << frame.error();
  return frame.value_or(video::ShadeFrame{});
}

std::uint8_t at(const video::ShadeFrame& frame, int x, int y) {
  return frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                      static_cast<std::size_t>(x)];
}

std::uint32_t position(std::uint16_t x, std::uint16_t y) {
  return (std::uint32_t{y} << 16) | x;
}

// The picture level with its draw state and nothing drawn over the sky where the tests put
// their sprites: no status bar, the camera at (120, 120) so the view shows level (40, 48) on.
test::PictureLevel sprite_level() {
  test::PictureLevel level = test::picture_level();
  level.with_status_bar = false;
  level.with_draw = true;
  level.draw = test::picture_draw_state();
  level.camera_x = 120;
  level.camera_y = 120;
  return level;
}

TEST(HudDigits, WritesTheTenDigitRolesAtTheirColumns) {
  level_docs::HudStrip strip;
  strip.template_tiles.assign(20, 0x2F);
  strip.digit_columns = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};  // an eleventh column is not used
  const std::vector<std::uint8_t> row = write_hud_digits(strip, 0x9B05'6789'3442ULL);
  const std::vector<std::uint8_t> expected = {0x84, 0x82, 0x84, 0x88, 0x89, 0x86, 0x87, 0x85, 0x89, 0x8B,
                                              0x2F, 0x2F, 0x2F, 0x2F, 0x2F, 0x2F, 0x2F, 0x2F, 0x2F, 0x2F};
  EXPECT_EQ(row, expected);

  // b4 is written whole: 0x90 + 0x80 wraps to 0x10.
  strip.digit_columns = {19, 18, 17, 16, 15, 14, 13, 12};
  EXPECT_EQ(write_hud_digits(strip, 0x90ULL << 32)[12], 0x10);

  // Three listed columns write three cells; a column beyond the template is skipped.
  strip.digit_columns = {4, 25, 6};
  const std::vector<std::uint8_t> short_list = write_hud_digits(strip, 0x42);
  EXPECT_EQ(short_list[4], 0x84);
  EXPECT_EQ(short_list[6], 0x80);  // entry 2: the low nibble of b1
  EXPECT_EQ(short_list.size(), 20u);
  std::vector<std::uint8_t> untouched(20, 0x2F);
  untouched[4] = 0x84;
  untouched[6] = 0x80;
  EXPECT_EQ(short_list, untouched);
}

TEST(LevelPicture, ErrorTexts) {
  struct Case {
    const char* name;
    void (*change)(test::PictureLevel&);
    const char* text;
  };
  const Case cases[] = {
      {"layout cell", [](test::PictureLevel& l) { l.set_cell(5, 8, 40); }, "metatile id 40 out of table"},
      {"override",
       [](test::PictureLevel& l) {
         l.overrides = {{8 * 32 + 5, 33}};
       },
       "metatile id 33 out of table"},
      {"scenery",
       [](test::PictureLevel& l) {
         l.with_scenery = true;
         l.scenery = scenery::SceneryCanvas::from_paints(std::vector<scenery::SceneryPaint>{{5, 8, 200}}, 256)
                         .value();
       },
       "scenery metatile 200 is not in the level"},
      {"player",
       [](test::PictureLevel& l) {
         l.draw.player_visible = 1;
         l.draw.player_frame = 200;
       },
       "player frame 200 has no mapping"},
      {"shield",
       [](test::PictureLevel& l) {
         l.draw.shield_visible = 2;
         l.draw.shield_frame = 250;
       },
       "player shield frame 250 has no mapping"},
      {"fireball",
       [](test::PictureLevel& l) {
         l.draw.fireball_sprites = {{position(100, 100), 0x1C8}};
       },
       "fireball mapping 200 has no entry"},
      {"effect",
       [](test::PictureLevel& l) {
         l.draw.effect_sprites = {{position(100, 100), 201}};
       },
       "bump frame 201 has no mapping"},
  };
  for (const Case& c : cases) {
    test::PictureLevel level = sprite_level();
    c.change(level);
    const auto frame = render_level_frame(level.input({160, 144}));
    ASSERT_FALSE(frame.has_value()) << c.name;
    EXPECT_EQ(frame.error(), c.text) << c.name;
  }
}

TEST(LevelPicture, AnUnusedBadCellDoesNoHarm) {
  test::PictureLevel level = sprite_level();
  level.overrides = {{0, 99}};                         // cell (0, 0), far from the view
  level.set_cell(31, 15, 77);                          // likewise
  level.draw.object_sprites = {{200, 200, 99, 0, 0}};  // no metasprite 99: skipped
  level.draw.player_visible = 2;                       // only 1 draws the player
  level.draw.player_frame = 200;
  EXPECT_TRUE(render_level_frame(level.input({160, 144})).has_value());
}

TEST(LevelPicture, PlayerAtTheCameraLandsAtTheScreenAnchor) {
  test::PictureLevel level = sprite_level();
  level.draw.object_tables.player_mappings[s::kPlayerFrame] = {{0, 0, s::kSquare, 0}};
  level.draw.player_visible = 1;
  level.draw.player_x = level.camera_x;
  level.draw.player_y = level.camera_y;
  level.draw.sprite_y_bias = 3;
  const video::ShadeFrame frame = render(level, {160, 144});
  // The square's corner (colour 3) at (88, 82 - 3); the pixel above it is sky.
  EXPECT_EQ(at(frame, 88, 79), 0x00);
  EXPECT_EQ(at(frame, 95, 86), 0x00);
  EXPECT_EQ(at(frame, 88, 78), kWhite);
  EXPECT_EQ(at(frame, 90, 81), 0x55);  // colour 2 inside
}

TEST(LevelPicture, PlayerCellsAreDrawnByTheirXAndTheFirstEmittedWinsATie) {
  test::PictureLevel level = sprite_level();
  // Emitted with x 40, 36, 40: the arrow is drawn first, then the square (OBP0) before the
  // ring (OBP1), both at 40.
  level.draw.object_tables.player_mappings[s::kPlayerFrame] = {
      {0, 40, s::kSquare, 0x00}, {0, 36, s::kArrow, 0x00}, {0, 40, s::kRing, 0x10}};
  level.draw.player_visible = 1;
  level.draw.player_x = level.camera_x;
  level.draw.player_y = level.camera_y;
  const video::ShadeFrame frame = render(level, {160, 144});
  // Square and ring at (128, 82), the arrow at (124, 82).
  EXPECT_EQ(at(frame, 130, 82), 0x00);  // square border, colour 3
  EXPECT_EQ(at(frame, 128, 86), 0xAA);  // the arrow's colour 1 over the square's border
  EXPECT_EQ(at(frame, 129, 83), 0xAA);  // the square's colour 1, not the ring's (OBP1: darkest)
}

TEST(LevelPicture, ObjectsAreDrawnByXThenIndex) {
  test::PictureLevel level = sprite_level();
  level.draw.object_tables.sprite_mappings_a = {{{0, 0, s::kSquare, 0}}, {{0, 50, s::kArrow, 0}}};
  // Screen x = 80 - 120 + x; all three cover view (60..67, 32..39).
  level.draw.object_sprites = {
      {100, 80, 0, 0x00, 0},  // index 0: square, OBP0
      {100, 80, 0, 0x10, 1},  // index 1: square, OBP1 (colour 2 light)
      {50, 80, 1, 0x00, 2},   // index 2: arrow; smallest x, drawn first
  };
  const video::ShadeFrame frame = render(level, {160, 144});
  EXPECT_EQ(at(frame, 61, 33), 0x00);  // arrow colour 3 over the squares' colour 2
  EXPECT_EQ(at(frame, 63, 35), 0xAA);  // arrow colour 1 (OBP0: shade 1)
  EXPECT_EQ(at(frame, 64, 39), 0x00);  // no arrow pixel: index 0's colour 3 under OBP0
}

TEST(LevelPicture, SpriteLevelChoosesTheObjectTable) {
  for (const std::uint8_t number : {std::uint8_t{9}, std::uint8_t{10}}) {
    test::PictureLevel level = sprite_level();
    level.draw.sprite_level = number;
    level.draw.object_tables.sprite_mappings_a = {{{0, 0, s::kSquare, 0}}};
    level.draw.object_tables.sprite_mappings_b = {{{0, 8, s::kSquare, 0}}};
    level.draw.object_sprites = {{100, 80, 0, 0, 0}};
    const video::ShadeFrame frame = render(level, {160, 144});
    EXPECT_EQ(at(frame, 60, 32), number < 10 ? 0x00 : kWhite) << int{number};
    EXPECT_EQ(at(frame, 68, 32), number < 10 ? kWhite : 0x00) << int{number};
  }
}

TEST(LevelPicture, FlippedObjectCellsMirrorAroundTheRecord) {
  struct Case {
    std::int8_t cell_x;
    int left;  // view column of the tile's left edge
  };
  // Record x 100: view column 60.
  for (const Case c : {Case{0, 52}, Case{-8, 60}}) {
    test::PictureLevel level = sprite_level();
    level.draw.object_tables.sprite_mappings_a = {{{0, c.cell_x, s::kSquare, 0}}};
    level.draw.object_sprites = {{100, 80, 0, 0x20, 0}};
    const video::ShadeFrame frame = render(level, {160, 144});
    EXPECT_EQ(at(frame, c.left, 32), 0x00) << int{c.cell_x};
    EXPECT_EQ(at(frame, c.left - 1, 32), kWhite) << int{c.cell_x};
    EXPECT_EQ(at(frame, c.left + 8, 32), kWhite) << int{c.cell_x};
  }
}

TEST(LevelPicture, StripSitsAtItsWindowLineFromTheMargin) {
  test::PictureLevel level = test::picture_level();
  const video::ShadeFrame frame = render(level, {200, 160});
  // Rows 152..159 from x 20: cell 1 is the digit 1, whose glyph (colour 3) starts at (3, 1).
  EXPECT_EQ(at(frame, 20 + 8 + 3, 152 + 1), 0x00);
  EXPECT_EQ(at(frame, 20 + 8 + 3, 152), kWhite);  // the opaque strip's colour 0
  EXPECT_EQ(at(frame, 19, 155), 0x55);            // left of the strip: level ground
  // Without the bar the same pixels are level ground.
  level.with_status_bar = false;
  const video::ShadeFrame plain = render(level, {200, 160});
  EXPECT_NE(at(plain, 20 + 8 + 3, 152), kWhite);
}

TEST(LevelPicture, ApartStatusBarLowersTheLevelAndOutlinesItsGroups) {
  test::PictureLevel level = sprite_level();
  level.draw.object_sprites = {{100, 80, 0, 0, 0}};
  level.with_status_bar = false;
  const video::ShadeFrame plain = render(level, {240, 160});
  level.with_status_bar = true;
  level.hud_apart = true;
  // A dark palette byte for colour 0 would hide the outline; the sky keeps colour 0 light.
  const video::ShadeFrame apart = render(level, {240, 160});
  for (int y = 40; y < 152; ++y) {
    for (int x = 0; x < 240; ++x) {
      ASSERT_EQ(at(apart, x, y + 8), at(plain, x, y)) << x << "," << y;
    }
  }
  // Cell 0 is the frame tile: its first glyph pixel (colour 3) is at tile (3, 0), so at (11, 8).
  EXPECT_EQ(at(apart, 11, 8), 0x00);
  EXPECT_EQ(at(apart, 16 + 3, 8 + 1), 0x00);  // cell 1, the digit 1, at x 16
  // The right group starts at x 200 with the frame tile again.
  EXPECT_EQ(at(apart, 200 + 3, 8), 0x00);
}

TEST(LevelPicture, OutlineTakesTheLightestColourAroundTheGlyphs) {
  test::PictureLevel level = test::picture_level();
  level.hud_apart = true;
  // Make the sky dark (colour 0 shade 3) and colour 1 the lightest: the outline takes colour 1.
  level.level_palette = 0b10'01'00'11;
  const video::ShadeFrame frame = render(level, {240, 160});
  // The frame tile's top pixel at (11, 8) is colour 3 (shade 2); around it the outline (shade 0).
  EXPECT_EQ(at(frame, 11, 8), 0x55);
  EXPECT_EQ(at(frame, 10, 7), kWhite);
  EXPECT_EQ(at(frame, 11, 7), kWhite);
  // Far from any glyph the sky shows.
  EXPECT_EQ(at(frame, 120, 30), 0x00);
}

TEST(LevelPicture, RingAnchorsAtZeroForALevelNarrowerThanTheView) {
  test::PictureLevel level = test::picture_level();
  level.with_status_bar = false;
  level.resize(1, 1, m::kBrick);
  level.camera_x = 128;
  level.camera_y = 72;
  const video::ShadeFrame frame = render(level, {320, 144});
  // Columns 0..255 show the level's bricks, 256..319 find no layout cell and keep the fill.
  EXPECT_EQ(at(frame, 3, 3), 0x00);  // brick mortar
  for (int x = 256; x < 320; ++x) {
    ASSERT_EQ(at(frame, x, 10), kWhite) << x;
  }
}

TEST(LevelPicture, SmallViewsFollowTheCameraUnclamped) {
  test::PictureLevel level = test::picture_level();
  level.with_status_bar = false;
  level.camera_x = 60;  // origin x -15: the ring folds level x 497..511 into view 0..14
  const video::ShadeFrame small = render(level, {150, 144});
  EXPECT_EQ(small.width, 150);
  const video::ShadeFrame exact = render(level, {160, 144});
  // The exact view's origin is -20; both show level x 0 at the same place relative to it.
  for (int y = 0; y < 144; ++y) {
    for (int x = 0; x < 150; ++x) {
      ASSERT_EQ(at(small, x, y), at(exact, x + 5, y)) << x << "," << y;
    }
  }
}

TEST(LevelPicture, TokenModeGivesPaletteTokens) {
  test::PictureLevel level = sprite_level();
  level.token_mode = true;
  level.draw.object_sprites = {{100, 80, 0, 0x00, 0}, {100, 100, 0, 0x10, 1}};
  level.set_cell(5, 8, m::kGround);
  const video::ShadeFrame frame = render(level, {160, 144});
  EXPECT_EQ(at(frame, 0, 0), 0);    // sky: background shade 0
  EXPECT_EQ(at(frame, 40, 80), 3);  // the ground tile's top row: colour 3
  // Each object is an arrow with a square right of it.
  EXPECT_EQ(at(frame, 60, 32), 4 + 3);  // OBP0 (0xE4): colour 3 is shade 3
  EXPECT_EQ(at(frame, 62, 54), 8 + 3);  // OBP1 (0x6C): colour 1 is shade 3
  EXPECT_EQ(at(frame, 70, 54), 8 + 2);  // colour 2 is shade 2
}

TEST(LevelPicture, PaletteOverrideReplacesTheLevelPalette) {
  test::PictureLevel level = test::picture_level();
  level.with_status_bar = false;
  level.palette_override = 0x00;  // a blank picture: every colour shade 0
  const video::ShadeFrame frame = render(level, {160, 144});
  for (const std::uint8_t pixel : frame.pixels) {
    ASSERT_EQ(pixel, kWhite);
  }
}

TEST(LevelPicture, TilesBeyondAShortBackgroundBlockDrawColourZero) {
  test::PictureLevel level = test::picture_level();
  level.with_status_bar = false;
  // 0x800 bytes hold tiles 0x80..0xFF only: the ground (tile 1) is gone, the cross (0xFF) stays.
  level.background_tiles.resize(0x800);
  level.overrides = {{10 * 32 + 5, m::kTwentyFour}};
  const video::ShadeFrame frame = render(level, {160, 144});
  EXPECT_EQ(at(frame, 40, 140), kWhite);  // ground row
  EXPECT_EQ(at(frame, 40, 48), 0x00);     // the cross's corner at level (80, 160)
}

TEST(LevelPicture, ReusedBuffersGiveTheSameFrameAtAnyScale) {
  test::PictureLevel level = sprite_level();
  level.draw.object_sprites = {{100, 80, 0, 0x00, 0}};
  LevelPictureBuffers buffers;
  video::ShadeFrame first;
  level.motion.scale = 3;
  ASSERT_TRUE(render_level_frame_into(level.input({240, 160}), buffers, first).has_value());
  EXPECT_EQ(first.width, 720);
  EXPECT_EQ(first.height, 480);
  level.motion.scale = 1;
  video::ShadeFrame second;
  ASSERT_TRUE(render_level_frame_into(level.input({160, 144}), buffers, second).has_value());
  EXPECT_EQ(second.pixels, render(level, {160, 144}).pixels);
  // Scale 3 repeats each view pixel in a 3 x 3 block.
  level.motion.scale = 3;
  const video::ShadeFrame scaled = render(level, {160, 144});
  for (int y = 0; y < 144; y += 7) {
    for (int x = 0; x < 160; x += 5) {
      ASSERT_EQ(at(scaled, 3 * x + 2, 3 * y + 1), at(second, x, y)) << x << "," << y;
    }
  }
}

TEST(LevelPicture, OutlineNeighbourWalksRowsThenColumnsInsideTheMask) {
  // A 3 x 2 mask with cells 0 and 5 set.
  const std::vector<bool> mask = {true, false, false, false, false, true};
  const auto is_set = [&mask](std::size_t i) { return static_cast<bool>(mask[i]); };
  EXPECT_EQ(outline_neighbour(3, 2, 1, 0, is_set), std::optional<std::size_t>(0));  // row 0 before row 1
  EXPECT_EQ(outline_neighbour(3, 2, 1, 1, is_set), std::optional<std::size_t>(0));
  EXPECT_EQ(outline_neighbour(3, 2, 2, 0, is_set), std::optional<std::size_t>(5));
  // A corner cell: its neighbours outside the mask count as unset.
  EXPECT_EQ(outline_neighbour(3, 2, 2, 1, [](std::size_t i) { return i == 0; }), std::nullopt);
}

}  // namespace
}  // namespace orv2::render
