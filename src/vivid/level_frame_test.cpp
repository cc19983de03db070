#include "vivid/level_frame.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/support/golden.hpp"
#include "tests/support/level_fixture.hpp"
#include "tests/support/vivid_level_fixture.hpp"
#include "vivid/level_palettes.hpp"

namespace orv2::vivid {
namespace {

using test::vivid_fixture_level;
using test::vivid_fixture_presentation;

video::RgbFrame draw(const level::LevelContext& level, const Presentation& presentation, int width, int height,
                     HudStyle style = HudStyle::Classic, const render::MotionOffsets& motion = {},
                     bool reference = false) {
  auto frame = render_vivid_level_frame(level, presentation, 0, width, height, motion, reference, style);
  EXPECT_TRUE(frame.has_value()) << (frame ? "" : frame.error());
  return frame ? *frame : video::RgbFrame{};
}

video::Rgb pixel_at(const video::RgbFrame& frame, int x, int y) {
  const std::size_t i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x));
  return {frame.pixels[i], frame.pixels[i + 1], frame.pixels[i + 2]};
}

bool rows_equal(const video::RgbFrame& a, int a_row, const video::RgbFrame& b, int b_row, int x0 = 0, int x1 = -1) {
  if (x1 < 0) x1 = a.width;
  for (int x = x0; x < x1; ++x) {
    if (!(pixel_at(a, x, a_row) == pixel_at(b, x, b_row))) return false;
  }
  return true;
}

video::Rgb colour_of(const Bytes& ram, unsigned palette, unsigned colour) {
  const std::size_t i = 2 * (4 * palette + colour);
  return video::bgr555_to_rgb888(static_cast<std::uint16_t>(ram[i] | (ram[i + 1] << 8)));
}

TEST(VividLevelFrame, GoldenPictures) {
  // Re-create with ORV2_UPDATE_GOLDEN=1 (tests/golden/README.md).
  const level::LevelContext level = vivid_fixture_level();
  const Presentation& presentation = *vivid_fixture_presentation();
  EXPECT_EQ(test::compare_golden_rgb(draw(level, presentation, 160, 144), "vivid_level_160x144"), "");
  EXPECT_EQ(test::compare_golden_rgb(draw(level, presentation, 336, 176, HudStyle::Corner), "vivid_level_wide_336x176"),
            "");
}

TEST(VividLevelFrame, LevelWithoutColourRecordIsAnError) {
  level::LevelContext level = vivid_fixture_level();
  level.manifest.level_id = 40;
  auto frame = render_vivid_level_frame(level, *vivid_fixture_presentation(), 0, 160, 144, {}, false, HudStyle::Classic);
  ASSERT_FALSE(frame.has_value());
  EXPECT_EQ(frame.error(), "no Vivid graphics for level 40");
}

TEST(VividLevelFrame, MissingPaletteFailsTheFrame) {
  level::LevelContext level = vivid_fixture_level();
  level.vivid.object = {1, 0x7FF0};
  auto frame = render_vivid_level_frame(level, *vivid_fixture_presentation(), 0, 160, 144, {}, false, HudStyle::Classic);
  ASSERT_FALSE(frame.has_value());
  EXPECT_EQ(frame.error(), "Vivid palette $7FF0 missing; re-import the Vivid ROM");
}

// A level with nothing drawn over its background.
level::LevelContext bare_level() {
  level::LevelContext level = vivid_fixture_level(0);
  level.draw->player_visible = 0;
  level.draw->fireball_sprites.clear();
  level.draw->effect_sprites.clear();
  level.player.overrides.clear();
  return level;
}

void set_layout_cell(level::LevelContext& level, std::size_t column, std::size_t row, std::uint8_t metatile) {
  std::vector<std::uint8_t> cells = level.working_layout.cells();
  cells[row * level.working_layout.row_length() + column] = metatile;
  level.working_layout = *level_docs::LevelLayout::from_cells(level.working_layout.geometry(), std::move(cells));
}

// The fixture's exact view looks at level (0, 0x148 - 72).
constexpr int kExactOriginY = 0x148 - 72;

TEST(VividLevelFrame, ChangedCellOf24ShowsTile255AndLayoutCell24ShowsTheTable) {
  level::LevelContext level = bare_level();
  const int row = (kExactOriginY + 40) / 16;
  const int view_y = row * 16 - kExactOriginY;
  level.player.overrides = {{static_cast<std::uint32_t>(row) * 256 + 2, 24}};
  set_layout_cell(level, 4, static_cast<std::size_t>(row), 24);
  const Presentation& presentation = *vivid_fixture_presentation();
  const video::RgbFrame frame = draw(level, presentation, 160, 144, HudStyle::Modern);
  // The changed cell is tile 255 (a checker of the second bank, palette 7) in all four quarters;
  // the layout cell shows the table's tiles 96..99, sky of palette 6.
  const Bytes& palettes = presentation.levels[test::kVividFixtureLevel].bg_palettes;
  bool override_alike = true;
  bool override_plain = true;
  bool layout_sky = true;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      override_alike &= pixel_at(frame, 32 + x, view_y + y) == pixel_at(frame, 40 + x, view_y + y) &&
                        pixel_at(frame, 32 + x, view_y + y) == pixel_at(frame, 32 + x, view_y + 8 + y);
      override_plain &= pixel_at(frame, 32 + x, view_y + y) == pixel_at(frame, 32, view_y);
      layout_sky &= pixel_at(frame, 64 + x, view_y + y) == colour_of(palettes, 6, 0) &&
                    pixel_at(frame, 72 + x, view_y + 8 + y) == colour_of(palettes, 6, 0);
    }
  }
  EXPECT_TRUE(override_alike);
  EXPECT_FALSE(override_plain);
  EXPECT_TRUE(layout_sky);
}

TEST(VividLevelFrame, SplitRegionTakesItsOffsetsOnItsSide) {
  const Presentation& presentation = *vivid_fixture_presentation();
  const level::LevelContext plain = bare_level();
  const video::RgbFrame unsplit = draw(plain, presentation, 160, 144, HudStyle::Modern);
  // The region with offsets shows the level 16 pixels further right: its view column x matches
  // the unsplit view's column x + 16.
  struct Case {
    std::uint8_t mode;
    bool left_moved;
  };
  for (const Case c : {Case{level::kSplitLeft, false}, Case{level::kSplitRight, true}}) {
    level::LevelContext level = bare_level();
    level.draw->split_mode = c.mode;
    level.draw->split_column = 80;  // view column 80 (the origin x is 0)
    level.draw->split_offset_x = 16;
    level.draw->split_offset_y = 0;
    const video::RgbFrame frame = draw(level, presentation, 160, 144, HudStyle::Modern);
    for (int y = 0; y < 136; y += 7) {
      // The moved side against the unsplit picture 16 columns on.
      const int x0 = c.left_moved ? 0 : 80;
      const int x1 = c.left_moved ? 80 : 144;
      for (int x = x0; x < x1; ++x) {
        ASSERT_EQ(pixel_at(frame, x, y), pixel_at(unsplit, x + 16, y)) << "mode " << int{c.mode} << " at " << x << "," << y;
      }
      // The other side unchanged.
      const int u0 = c.left_moved ? 80 : 0;
      const int u1 = c.left_moved ? 160 : 80;
      EXPECT_TRUE(rows_equal(frame, y, unsplit, y, u0, u1)) << "mode " << int{c.mode} << " row " << y;
    }
  }
}

TEST(VividLevelFrame, ClassicStripSitsAtTheBottomAndIsOpaque) {
  const Presentation& presentation = *vivid_fixture_presentation();
  const level::LevelContext level = bare_level();
  const video::RgbFrame classic = draw(level, presentation, 160, 216, HudStyle::Classic);
  const video::RgbFrame modern = draw(level, presentation, 160, 216, HudStyle::Modern);
  for (int y = 0; y < 216; ++y) {
    EXPECT_EQ(rows_equal(classic, y, modern, y), y < 208) << "row " << y;
  }
  // Column 2 holds the lives' first digit: a digit tile's colour-0 pixels show colour 0 of the
  // column's palette (2 % 3), not the level behind.
  const LevelPresentation& colours = presentation.levels[test::kVividFixtureLevel];
  EXPECT_EQ(pixel_at(classic, 2 * 8 + 7, 208), colour_of(colours.bg_palettes, 2, 0));
}

TEST(VividLevelFrame, StatusRowIsTheLevelsOwnStrip) {
  // The strip's template comes from the level; the colour image's status row plays no part.
  Presentation presentation = *vivid_fixture_presentation();
  level::LevelContext level = bare_level();
  const video::RgbFrame fixture = draw(level, presentation, 160, 144, HudStyle::Classic);
  constexpr std::uint8_t kBrickTile = 0x04;  // colour 1 with colour 3 mortar
  presentation.status_row_tiles.assign(20, kBrickTile);
  EXPECT_EQ(draw(level, presentation, 160, 144, HudStyle::Classic).pixels, fixture.pixels);

  // Column 0 carries no digit: its tile is the template's.
  level.hud.template_tiles[0] = kBrickTile;
  const video::RgbFrame brick = draw(level, presentation, 160, 144, HudStyle::Classic);
  for (int y = 136; y < 144; ++y) {
    EXPECT_TRUE(rows_equal(brick, y, fixture, y, 8, 160)) << "row " << y;
    EXPECT_FALSE(rows_equal(brick, y, fixture, y, 0, 8)) << "row " << y;
  }
}

TEST(VividLevelFrame, CornerStyleMovesThePictureEightLinesDown) {
  const Presentation& presentation = *vivid_fixture_presentation();
  const level::LevelContext level = vivid_fixture_level();
  const video::RgbFrame corner = draw(level, presentation, 160, 144, HudStyle::Corner);
  const video::RgbFrame modern = draw(level, presentation, 160, 144, HudStyle::Modern);
  // Below the corner groups every row, sprites included, is the modern picture's row 8 higher.
  for (int y = 28; y < 144; ++y) EXPECT_TRUE(rows_equal(corner, y, modern, y - 8)) << "row " << y;
  // The groups: the first digit of the lives at group column 2 of the left group, outlined.
  EXPECT_FALSE(rows_equal(corner, 8, modern, 0, 0, 48));
}

TEST(VividLevelFrame, BlankScreenIsWhiteAtAnySizeAndScale) {
  level::LevelContext level = vivid_fixture_level();
  level.blank = 1;
  render::MotionOffsets motion;
  motion.scale = 2;
  motion.camera = {3, 1};
  const video::RgbFrame frame = draw(level, *vivid_fixture_presentation(), 200, 150, HudStyle::Classic, motion);
  EXPECT_EQ(frame.width, 400);
  EXPECT_EQ(frame.height, 300);
  ASSERT_EQ(frame.pixels.size(), std::size_t{400} * 300 * 3);
  EXPECT_TRUE(std::ranges::all_of(frame.pixels, [](std::uint8_t b) { return b == 0xFF; }));
}

TEST(VividLevelFrame, LevelThreeKeepsItsOwnColoursLeftOfColumn256) {
  Presentation presentation = *vivid_fixture_presentation();
  presentation.levels[3] = presentation.levels[test::kVividFixtureLevel];
  // The named palette: the object colours, so that the two sets differ everywhere.
  Bytes& bank = presentation.banks.at(0x26);
  const Bytes& other = presentation.levels[3].obj_palettes;
  std::copy(other.begin(), other.end(), bank.begin() + 0x1A40);

  level::LevelContext level = vivid_fixture_level();
  level.vivid.background = {1, 0x5A40};
  level.manifest.level_id = 3;
  const video::RgbFrame split = draw(level, presentation, 320, 144);
  level.vivid.background = {0, 0x5A40};
  const video::RgbFrame own = draw(level, presentation, 320, 144);  // the defaults everywhere
  level.vivid.background = {1, 0x5A40};
  level.manifest.level_id = test::kVividFixtureLevel;
  presentation.levels[test::kVividFixtureLevel] = presentation.levels[3];
  const video::RgbFrame named = draw(level, presentation, 320, 144);  // the named palette everywhere

  // The view origin is level x 0: columns 0..255 are left of level column 256. The status strip
  // lies on rows 136..143 from x 80 to 239.
  for (int y = 0; y < 144; y += 3) {
    for (int x = 0; x < 320; x += 5) {
      const bool strip = y >= 136 && x >= 80 && x < 240;
      const video::Rgb want = x < 256 && !strip ? pixel_at(own, x, y) : pixel_at(named, x, y);
      ASSERT_EQ(pixel_at(split, x, y), want) << x << "," << y;
    }
  }
  EXPECT_FALSE(rows_equal(own, 10, named, 10));
}

TEST(VividLevelFrame, CameraMotionDrawsAnEightPixelBorder) {
  const Presentation& presentation = *vivid_fixture_presentation();
  level::LevelContext level = bare_level();
  level.camera.x = 0x90;
  // At scale 4 a camera offset of (4, 0) moves the background one view pixel right: its first
  // output columns come from the border, i.e. the level pixel left of the view.
  render::MotionOffsets moved;
  moved.scale = 4;
  moved.camera = {4, 0};
  const video::RgbFrame shifted = draw(level, presentation, 160, 144, HudStyle::Modern, moved, true);
  level.camera.x = 0x8F;
  render::MotionOffsets still;
  still.scale = 4;
  const video::RgbFrame reference = draw(level, presentation, 160, 144, HudStyle::Modern, still, true);
  ASSERT_EQ(shifted.pixels.size(), reference.pixels.size());
  EXPECT_EQ(shifted.pixels, reference.pixels);
}

TEST(VividLevelFrame, ViewWiderAndHigherThanTheLevelDraws) {
  // One screen of level in a 672 x 288 view: the ring has no room and stays at 0, the margins
  // show black beyond the level.
  level::LevelContext level = test::LevelFixture().level(test::kVividFixtureLevel).size(1, 1, test::kVividSky)
                                  .floor(12, test::kVividBrick).camera_start(0x50, 0x48).player_start(0x40, 0xA4)
                                  .context();
  level.kept_background = test::vivid_fixture_tile_data();
  level.working_background = level.kept_background;
  for (const bool split : {false, true}) {
    if (split) {
      level.draw->split_mode = level::kSplitLeft;
      level.draw->split_column = 100;
      level.draw->split_offset_x = -300;
      level.draw->split_offset_y = 700;
    }
    const video::RgbFrame frame = draw(level, *vivid_fixture_presentation(), 672, 288);
    EXPECT_EQ(frame.pixels.size(), std::size_t{672} * 288 * 3);
    if (!split) {
      // Beyond the level's edge: cleared pixels, colour 0 of background palette 0.
      const Bytes& palettes = vivid_fixture_presentation()->levels[test::kVividFixtureLevel].bg_palettes;
      // The view starts at level (0, 0); the floor row 12 ends at x 256.
      EXPECT_NE(pixel_at(frame, 100, 200), colour_of(palettes, 0, 0));
      EXPECT_EQ(pixel_at(frame, 300, 200), colour_of(palettes, 0, 0));
      EXPECT_EQ(pixel_at(frame, 671, 287), colour_of(palettes, 0, 0));
    }
  }
}

TEST(VividLevelFrame, SceneryFillsItsCellBesideTheLevel) {
  level::LevelContext level = test::LevelFixture().level(test::kVividFixtureLevel).size(1, 1, test::kVividSky)
                                  .camera_start(0x50, 0x48).player_start(0x40, 0xA4).context();
  level.kept_background = test::vivid_fixture_tile_data();
  level.working_background = level.kept_background;
  const Presentation& presentation = *vivid_fixture_presentation();
  const video::RgbFrame bare = draw(level, presentation, 336, 176, HudStyle::Modern);
  const std::vector<scenery::SceneryPaint> paints = {{18, 3, test::kVividBrick}};
  level.scenery = *scenery::SceneryCanvas::from_paints(paints, 128);
  const video::RgbFrame painted = draw(level, presentation, 336, 176, HudStyle::Modern);
  int differing = 0;
  int left = 336;
  int top = 176;
  for (int y = 0; y < 176; ++y) {
    for (int x = 0; x < 336; ++x) {
      if (pixel_at(bare, x, y) == pixel_at(painted, x, y)) continue;
      ++differing;
      left = std::min(left, x);
      top = std::min(top, y);
    }
  }
  // One 16 x 16 cell (its brick tiles have pixels of every colour).
  EXPECT_GT(differing, 16 * 16 / 2);
  EXPECT_LE(differing, 16 * 16);
  // The view starts at level (0, 0): the cell two cells right of the level's edge.
  EXPECT_EQ(left, 18 * 16);
  EXPECT_EQ(top, 3 * 16);
  // A bad scenery metatile is refused.
  const std::vector<scenery::SceneryPaint> bad = {{18, 3, 127}};
  level.scenery = *scenery::SceneryCanvas::from_paints(bad, 128);
  Presentation small = presentation;
  small.levels[test::kVividFixtureLevel].metatiles.metatiles.resize(100);
  auto refused = render_vivid_level_frame(level, small, 0, 336, 176, {}, false, HudStyle::Modern);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "scenery metatile 127 is not in the level");
}

TEST(VividLevelFrame, ArenaColoursItsCellsThroughItsAttributeMap) {
  Presentation presentation = *vivid_fixture_presentation();
  const LevelPresentation& colours = presentation.levels[test::kVividFixtureLevel];
  ArenaRecord& arena = presentation.arenas.at(0);
  arena.key = test::kVividFixtureLevel;
  arena.entries.clear();
  ArenaEntry entry;
  entry.map.attrs.assign(32 * 32, 2);  // every cell palette 2
  entry.map.bg_palettes = colours.bg_palettes;
  entry.map.obj_palettes = colours.obj_palettes;
  arena.entries.push_back(entry);
  presentation.arena_metatiles.at(0) = colours.metatiles;
  level::LevelContext level = bare_level();
  // The entry's map applies only in the arena with the selector byte 1; otherwise the sky keeps
  // its own palette 0.
  struct Case {
    std::uint8_t arena, selector;
    unsigned sky_palette;
  };
  for (const Case c : {Case{0, 0, 0}, Case{0, 1, 0}, Case{1, 0, 0}, Case{1, 2, 0}, Case{1, 1, 2}}) {
    level.arena = c.arena;
    level.arena_selector = c.selector;
    const video::RgbFrame frame = draw(level, presentation, 160, 144, HudStyle::Modern);
    EXPECT_EQ(pixel_at(frame, 4, 4), colour_of(colours.bg_palettes, c.sky_palette, 0))
        << "arena " << int{c.arena} << " selector " << int{c.selector};
  }
  // A layout metatile beyond the arena's table is refused, with or without the entry.
  level.arena_selector = 0;
  presentation.arena_metatiles.at(0).metatiles.resize(10);
  auto refused = render_vivid_level_frame(level, presentation, 0, 160, 144, {}, false, HudStyle::Modern);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), fmt::format("invalid Vivid metatile {}", test::kVividBrick));
}

TEST(VividLevelFrame, ScaledFrameIsTheUnscaledOneWidened) {
  // Scale 1 composes straight into RGB; larger scales go through the composed planes. Sprites
  // overlap each other and the status bar, some behind the background.
  level::LevelContext level = vivid_fixture_level(16);
  for (std::size_t i = 0; i < level.draw->object_sprites.size(); i += 3) level.draw->object_sprites[i].flip |= 0x80;
  level.draw->player_behind = 1;
  level.hud_line = 120;
  const Presentation& presentation = *vivid_fixture_presentation();
  for (const HudStyle style : {HudStyle::Classic, HudStyle::Corner}) {
    for (const auto& [width, height] : {std::pair{160, 144}, std::pair{240, 160}}) {
      render::MotionOffsets doubled;
      doubled.scale = 2;
      const video::RgbFrame one = draw(level, presentation, width, height, style);
      const video::RgbFrame two = draw(level, presentation, width, height, style, doubled);
      ASSERT_EQ(two.width, 2 * width);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          ASSERT_EQ(pixel_at(two, 2 * x + 1, 2 * y + 1), pixel_at(one, x, y))
              << int(style) << " " << width << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(VividLevelFrame, KeptBuffersGiveTheSamePictureAcrossSizesAndStyles) {
  const Presentation& presentation = *vivid_fixture_presentation();
  const level::LevelContext level = vivid_fixture_level();
  VividLevelBuffers buffers;
  video::RgbFrame kept;
  struct Case {
    int width, height;
    HudStyle style;
  };
  for (const Case c : {Case{160, 144, HudStyle::Corner}, Case{160, 144, HudStyle::Classic}, Case{336, 176, HudStyle::Classic},
                       Case{336, 176, HudStyle::Modern}, Case{160, 144, HudStyle::Corner}}) {
    ASSERT_TRUE(render_vivid_level_frame_into(level, presentation, 0, c.width, c.height, {}, false, c.style, buffers, kept));
    EXPECT_EQ(kept.pixels, draw(level, presentation, c.width, c.height, c.style).pixels) << c.width << " " << int(c.style);
  }
}

}  // namespace
}  // namespace orv2::vivid
