/*
 * Tests the session's desktop picture across its modes. Each test builds a session from the shared
 * test kit and moves it into a mode, either by calling the session's start methods or by setting
 * its state directly. It then compares render_view or render_view_frame with one of three things:
 * the picture that mode's own renderer draws, a golden image, or a fixed fill. The local view
 * helper draws with a fresh scratch, scale 1 and frame fraction 1, so it is the from-scratch
 * baseline that drawing with a kept scratch must match. Other tests cover the scenery in the
 * margins, the pair encoding of token pictures, and the hub and arena status overlays.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/castle/castle_screen.hpp"
#include "runtime/render/frame_helpers.hpp"
#include "runtime/session_view/fixed_scene.hpp"
#include "runtime/session_view/session_layers.hpp"
#include "runtime/session_view/status_overlays.hpp"
#include "runtime/session_view/view_frame.hpp"
#include "core/front_end/title_picture.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/session_fixture.hpp"

namespace orv2::session_view {
namespace {

// Each call builds its own ViewScratch, so nothing from an earlier frame is reused; tests that
// keep a scratch across frames compare against this.
ViewFrame view(const session::Session& s, int w, int h, bool token_mode = false) {
  ViewScratch scratch;
  return render_view(s, w, h, token_mode, 1, 1.0f, scratch);
}

// std::get throws std::bad_variant_access unless the state holds the map simulation; the tests
// call this only on a session fresh from create, before another mode starts.
map_sim::MapSim& live_map(session::Session& s) { return *std::get<std::unique_ptr<map_sim::MapSim>>(s.state); }

// Row-major lookup; y is widened to size_t before the multiply, so large frames do not overflow
// int.
std::uint8_t at(const video::ShadeFrame& f, int x, int y) { return f.pixels[static_cast<std::size_t>(y) * f.width + x]; }

TEST(SessionView, EasyModeCardCoversEveryModeForItsSixtyFourFrames) {
  session::Session s = session::Session::create(test::load_session_kit());
  s.pending_start = std::make_unique<session::PendingLevelStart>();
  s.pending_start->kind = 1;
  s.pending_start->map_frames = 50;
  // The reference card is drawn on fill 0 at the same 200 x 160 size that view uses, so whole
  // pixel vectors can be compared.
  const video::ShadeFrame card = render_easy_mode_card_in_view(s, 200, 160, false, 0x00);
  const video::ShadeFrame map = view(s, 200, 160).frame;
  // If the card and the map picture were alike, the equality checks below could not tell a shown
  // card from a hidden one.
  ASSERT_NE(card.pixels, map.pixels);
  // With map_frames 50 the card is expected for counters 50 through 113, which are 64 frames; 49
  // and 114 are the first values just outside that range.
  for (std::uint16_t counter : {49, 50, 113, 114}) {
    s.pending_start->counter = counter;
    const bool shows = counter >= 50 && counter < 114;
    EXPECT_EQ(view(s, 200, 160).frame.pixels == card.pixels, shows) << counter;
    // While the card covers the view, no fixed scene is reported, so no scenery is added around
    // it.
    EXPECT_EQ(shown_scene(s).has_value(), !shows) << counter;
  }
  // A plain start shows no card.
  s.pending_start->kind = 0;
  s.pending_start->counter = 60;
  EXPECT_NE(view(s, 200, 160).frame.pixels, card.pixels);
}

TEST(SessionView, CastleDoorCentresOnlyInItsClosingStates) {
  session::Session s = session::Session::create(test::load_session_kit());
  castle::CastleDoor door;
  s.start_castle_reveal(door, 0, 0, 0);
  auto& shown = std::get<castle::CastleDoor>(s.state);
  const asset_store::AssetStore& a = s.assets;
  // In state 0x21 the view must be the 160 x 144 castle screen, centred in the 200 x 160 view on
  // fill 0.
  shown.state = 0x21;
  const video::ShadeFrame screen =
      castle::render_castle_screen(a.castle_reveal, a.castle_scripts, a.metasprites, shown, 160, 144, false);
  EXPECT_EQ(view(s, 200, 160).frame.pixels, render::centre_shade_frame(screen.pixels, 160, 144, 200, 160, 0x00).pixels);
  // In state 0x22 the castle screen is drawn at the full view size instead of being centred.
  shown.state = 0x22;
  EXPECT_EQ(view(s, 200, 160).frame.pixels,
            castle::render_castle_screen(a.castle_reveal, a.castle_scripts, a.metasprites, shown, 200, 160, false).pixels);
}

TEST(SessionView, LoadingInterludeIsOneLightFrame) {
  session::Session s = session::Session::create(test::load_session_kit());
  // This interlude state gives one solid fill whatever the view size: 0xFF in shades and token 0
  // in token mode. It has no fixed scene, so render_fixed_scene refuses with its message.
  s.state = session::LoadingInterlude{0, 1};
  EXPECT_EQ(view(s, 170, 150).frame.pixels, std::vector<std::uint8_t>(170 * 150, 0xFF));
  EXPECT_EQ(view(s, 170, 150, true).frame.pixels, std::vector<std::uint8_t>(170 * 150, 0x00));
  EXPECT_FALSE(shown_scene(s).has_value());
  EXPECT_EQ(render_fixed_scene(s, false).error(), "no fixed scenery scene is showing");
  // Before its first frame it shows the title.
  s.state = session::LoadingInterlude{};
  // The title is compared at exactly 160 x 144, so no centring or scenery comes into the
  // comparison.
  s.state = session::LoadingInterlude{session::kLoadingBudget, 0};
  EXPECT_EQ(view(s, 160, 144).frame.pixels,
            front_end::render_title(s.assets.front_end, 160, 144, false).pixels);
}

TEST(SessionView, EmptyViewsAndPairs) {
  session::Session s = session::Session::create(test::load_session_kit());
  // A zero width or height gives an empty frame, checked here on the hub and then on the title.
  EXPECT_TRUE(view(s, 0, 144).frame.pixels.empty());
  EXPECT_TRUE(view(s, 160, 0).frame.pixels.empty());
  s.reset_to_title();
  EXPECT_TRUE(view(s, 0, 0).frame.pixels.empty());

  ViewScratch scratch;
  // render_view_pairs must agree with token mode. A pair (p, s) encodes token p * 4 + s; for
  // example, pair (2, 3) is token 11.
  const PairFrame pairs = render_view_pairs(s, 160, 144, scratch);
  const ViewFrame tokens = view(s, 160, 144, true);
  ASSERT_EQ(pairs.pairs.size(), tokens.frame.pixels.size() * 2);
  for (std::size_t i = 0; i < tokens.frame.pixels.size(); ++i) {
    ASSERT_EQ(pairs.pairs[2 * i] * 4 + pairs.pairs[2 * i + 1], tokens.frame.pixels[i]) << i;
  }
}

TEST(SessionView, OverworldScreenTwoTakesItsBuiltInScenery) {
  session::Session s = session::Session::create(test::load_session_kit());
  // Screen 2 has a canvas in the scenery registry, so it is a fixed scene whose picture equals
  // render_overworld_screen.
  live_map(s).screen = 2;
  ASSERT_FALSE(scenery::search_scenery_scene(s.assets.scenery_registry, scenery::SceneryScene::map(2)).empty());
  const video::ShadeFrame fixed = *render_fixed_scene(s, false);
  EXPECT_EQ(fixed.pixels, render_overworld_screen(s, live_map(s), false, false).pixels);
  const scenery::SceneryCanvas& canvas =
      scenery::search_scenery_scene(s.assets.scenery_registry, scenery::SceneryScene::map(2));
  const ViewFrame wide = view(s, 240, 144);
  // (240 - 160) / 2 = 40 margin columns on each side, and none vertically at height 144.
  EXPECT_EQ(original_screen_offset(s, 240, 144), (render::ScreenOffset{40, 0}));
  // Margin pixel (0, 0) is screen (-40, 0), cell (-3, 0).
  const std::optional<std::uint8_t> m = canvas.get(-3, 0);
  ASSERT_TRUE(m.has_value());
  // A canvas value m names the 16 x 16 block of the screen picture at block column m % 10 and
  // block row m / 10. View pixel (0, 0) is column 8, row 0 of that block.
  EXPECT_EQ(at(wide.frame, 0, 0), fixed.pixels[static_cast<std::size_t>((*m % 10) * 16 + 8 + (*m / 10) * 16 * 160)]);
  // The screen itself is the screen's own picture wherever the canvas has no cell inside it.
  for (int y = 0; y < 144; y += 5) {
    for (int x = 0; x < 160; x += 5) {
      // Cells the canvas paints inside the screen may replace the screen's pixels, so those
      // samples are skipped; the loops sample every fifth pixel.
      if (canvas.get(x >> 4, y >> 4)) continue;
      ASSERT_EQ(at(wide.frame, 40 + x, y), fixed.pixels[static_cast<std::size_t>(y) * 160 + x]) << x << "," << y;
    }
  }
}

TEST(SessionView, ExactTitleIgnoresACanvasOutsideTheScreen) {
  session::Session s = session::Session::create(test::load_session_kit());
  s.reset_to_title();
  // A single paint at cell (-1, 0) with block 12, which lies wholly outside the 160 x 144 screen.
  const auto canvas = scenery::SceneryCanvas::from_paints(std::vector<scenery::SceneryPaint>{{-1, 0, 12}}, 90);
  ASSERT_TRUE(canvas.has_value());
  ASSERT_TRUE(scenery::insert_scenery_scene(s.assets.scenery_registry, scenery::SceneryScene::title(), *canvas));
  ViewScratch scratch;
  // At exactly 160 x 144 there is no margin, so the view equals the bare render_view_frame and the
  // off-screen paint has no effect.
  EXPECT_EQ(view(s, 160, 144).frame.pixels, render_view_frame(s, 160, 144, false, 1, 1.0f, scratch).frame.pixels);
  const video::ShadeFrame fixed = *render_fixed_scene(s, false);
  // (192 - 160) / 2 = 16 margin columns, so view column 0 falls in cell -1.
  const ViewFrame wider = view(s, 192, 144);
  // View column 0 is screen x -16: block 12's column 0.
  EXPECT_EQ(at(wider.frame, 0, 3), fixed.pixels[static_cast<std::size_t>(2 * 16 + (16 + 3) * 160)]);
  // The title draws no status strip, so the strip is empty.
  EXPECT_EQ(render_hud_strip(s, 192, 144), std::vector<std::uint8_t>{});
}

TEST(SessionView, EveryModeFillsViewsOfAnySize) {
  session::Session s = session::Session::create(test::load_session_kit());
  // The sizes include views narrower or shorter than the 160 x 144 screen, views one pixel larger,
  // and views much larger or square.
  const std::pair<int, int> sizes[] = {{1, 1}, {159, 300}, {600, 100}, {513, 513}, {800, 600}, {161, 145}};
  const auto check = [&](const std::string& mode) {
    for (const auto& [w, h] : sizes) {
      for (bool tokens : {false, true}) {
        const ViewFrame f = view(s, w, h, tokens);
        // A frame may be supersampled, so its size is the view size times its scale.
        ASSERT_EQ(f.frame.width, w * f.scale) << mode << " " << w << "x" << h;
        ASSERT_EQ(f.frame.height, h * f.scale) << mode << " " << w << "x" << h;
        ASSERT_EQ(f.frame.pixels.size(), static_cast<std::size_t>(f.frame.width) * f.frame.height) << mode;
        if (tokens) {
          // In every mode and at every size, token pictures use only tokens below 12.
          EXPECT_TRUE(std::all_of(f.frame.pixels.begin(), f.frame.pixels.end(), [](std::uint8_t t) { return t < 12; }))
              << mode << " " << w << "x" << h;
        }
      }
    }
  };
  check("hub");
  live_map(s).walk.look_around = 1;
  check("hub in free look");
  live_map(s).walk.look_around = 0;
  // With hud_style 2 the hub draws its status apart from the picture; the setting stays on for the
  // later modes.
  s.settings.hud_style = 2;
  check("hub, status apart");
  live_map(s).screen = 2;
  check("zone 2");
  // Each step below changes the mode of the same session, so the cases depend on running in this
  // order.
  s.enter_coin_room(9);
  check("coin room");
  s.reset_to_title();
  check("title");
  s.start_file_select();
  check("file select");
  ASSERT_TRUE(s.begin_level(1, 0).has_value());
  check("level");
  s.live_level()->arena = 1;
  check("arena");
  s.start_castle_reveal(castle::CastleDoor{}, 0, 0, 0);
  check("castle");
}

TEST(SessionView, EveryModeHasItsPicture) {
  session::Session s = session::Session::create(test::load_session_kit());
  const auto expect_golden = [&](const std::string& name, int w, int h) {
    const ViewFrame frame = view(s, w, h);
    // view asks for scale 1, so no mode may supersample here.
    ASSERT_EQ(frame.scale, 1) << name;
    // compare_golden returns an empty string on a match and otherwise a description, which is
    // printed when the test fails.
    const std::string difference = test::compare_golden(frame.frame, name);
    EXPECT_TRUE(difference.empty()) << difference;
  };
  expect_golden("session_overworld_240x160", 240, 160);
  live_map(s).screen = 2;
  expect_golden("session_zone_2_240x160", 240, 160);
  s.reset_to_title();
  expect_golden("session_title_224x176", 224, 176);
  s.start_file_select();
  expect_golden("session_file_select_224x176", 224, 176);
  ASSERT_TRUE(s.start_attract_demo(0));
  expect_golden("session_attract_demo_240x160", 240, 160);
  ASSERT_TRUE(s.begin_level(1, 0).has_value());
  expect_golden("session_level_240x160", 240, 160);
  s.start_castle_reveal(castle::CastleDoor{}, 0, 0, 0);
  expect_golden("session_castle_224x176", 224, 176);
  // These timer, shard-mask and sprite-palette values feed game_over_word and fix what the golden
  // game-over image must show.
  auto over = std::make_unique<session::GameOverScreen>();
  over->player.timer = 100;
  over->player.shard_mask = 0x2B;
  over->sprite_palette_0 = 0xD0;
  over->sprite_palette_1 = 0x38;
  s.state = std::move(over);
  expect_golden("session_game_over_224x176", 224, 176);
}


// The desktop keeps one scratch for all its frames, so a live level redraws only what changed,
// and hands each shown frame back for the next to be drawn into: every frame must still be the
// picture drawn afresh, across a walk, a changed cell and a change of level under the same
// scratch, whatever the handed-back frame held.
TEST(SessionView, KeptLevelPictureMatchesAFreshOneFrameByFrame) {
  session::Session s = session::Session::create(test::load_session_kit());
  ViewScratch kept;
  const auto check_frames = [&](const std::string& name, int frames, const joypad::Joypad& held) {
    for (int i = 0; i < frames; ++i) {
      // The tick's second field gets the frame index, cast to a byte.
      s.tick({held, static_cast<std::uint8_t>(i)});
      // Drawn with the scratch kept across frames, then compared with a fresh-scratch view of the
      // same tick.
      ViewFrame drawn = render_view(s, 240, 160, false, 1, 1.0f, kept);
      ASSERT_EQ(drawn.frame.pixels, view(s, 240, 160).frame.pixels) << name << ", frame " << i;
      // Scribbled over, and every third frame cut short, as a caller may leave it.
      std::fill(drawn.frame.pixels.begin(), drawn.frame.pixels.end(), std::uint8_t{0x5A});
      // Every third frame the handed-back buffer is reduced to 17 x 1, so recycle must accept
      // storage of the wrong size.
      if (i % 3 == 2) {
        drawn.frame.pixels.resize(17);
        drawn.frame.width = 17;
        drawn.frame.height = 1;
      }
      kept.recycle(std::move(drawn.frame));
    }
  };
  ASSERT_TRUE(s.start_attract_demo(0));
  check_frames("demo", 20, test::kNoButtons);
  ASSERT_TRUE(s.begin_level(1, 0).has_value());
  test::floor_under_player(*s.live_level());
  check_frames("walk right", 40, test::kRight);
  {
    // A cell two rows above the player, in view, changes.
    level::LevelContext& level = *s.live_level();
    // This is two cell rows above the row at player.y + 32; for example, y 96 gives 128 / 16 - 2 =
    // 6. The + 32 keeps the quotient at least 2, so the unsigned subtraction cannot wrap.
    const std::uint32_t row = (level.player.y + 32u) / 16u - 2u;
    const std::uint32_t column = level.player.x / 16u;
    // Overrides are indexed row by row over the working layout's row length, then by column.
    level.player.overrides.set(row * static_cast<std::uint32_t>(level.working_layout.row_length()) + column, 0x10);
  }
  // Two frames are drawn so that a kept scratch which misses the changed cell is caught.
  check_frames("changed cell", 2, test::kNoButtons);
  // A new level under the same scratch must not show any of the old level's kept picture.
  ASSERT_TRUE(s.begin_level(2, 0).has_value());
  check_frames("next level", 10, test::kLeft);
}

TEST(SessionView, AFailingLevelPictureGivesTheDarkFill) {
  session::Session s = session::Session::create(test::load_session_kit());
  ASSERT_TRUE(s.begin_level(1, 0).has_value());
  s.live_level()->manifest.metatiles.metatiles.clear();  // every cell's metatile is out of the table
  ViewScratch scratch;
  // A level picture that fails to draw leaves the whole view as one fill, shade 0 or token 3, in
  // both modes.
  EXPECT_EQ(render_view_frame(s, 200, 150, false, 1, 1.0f, scratch).frame.pixels,
            std::vector<std::uint8_t>(200 * 150, 0x00));
  EXPECT_EQ(render_view_frame(s, 200, 150, true, 1, 1.0f, scratch).frame.pixels,
            std::vector<std::uint8_t>(200 * 150, 0x03));
}

TEST(SessionView, StatusApartOverlaysTheHubAtTheTopLeft) {
  session::Session s = session::Session::create(test::load_session_kit());
  s.settings.hud_style = 2;
  map_sim::MapSim& map = *std::get<std::unique_ptr<map_sim::MapSim>>(s.state);
  map.lives = 0x45;
  // The reference is the hub's layers composed directly; the shown frame must match it everywhere
  // outside the status block.
  const SessionLayers l = render_session_layers(s, map, 160, 144, false);
  const video::ShadeFrame plain =
      render::render_map_layers(l.layers, l.tiles, l.tiles.size(), l.bgp, l.obp0, l.obp1, 160, 144, false);
  ViewScratch scratch;
  const video::ShadeFrame shown = render_view_frame(s, 160, 144, false, 1, 1.0f, scratch).frame;
  int changed = 0;
  for (int y = 0; y < 144; ++y) {
    for (int x = 0; x < 160; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * 160 + x;
      // The status block spans x 7..88 and y 7..16. Outside it the frame must match pixel for
      // pixel; inside it differences are counted.
      const bool block = x >= 7 && x <= 88 && y >= 7 && y <= 16;
      if (!block) {
        ASSERT_EQ(shown.pixels[i], plain.pixels[i]) << x << "," << y;
      } else {
        changed += shown.pixels[i] != plain.pixels[i] ? 1 : 0;
      }
    }
  }
  // At least one pixel inside the block must differ, or the overlay drew nothing.
  EXPECT_GT(changed, 0);
  map.walk.look_around = 1;  // free look shows its arrows, not the status line
  const SessionLayers look = render_session_layers(s, map, 160, 144, false);
  EXPECT_EQ(render_view_frame(s, 160, 144, false, 1, 1.0f, scratch).frame.pixels,
            render::render_map_layers(look.layers, look.tiles, look.tiles.size(), look.bgp, look.obp0, look.obp1, 160,
                                      144, false)
                .pixels);
}

TEST(SessionView, ArenaStatusGroupsMaskTheCornersOnlyWhenDrawnApart) {
  session::Session s = session::Session::create(test::load_session_kit());
  ASSERT_TRUE(s.begin_level(1, 0).has_value());
  level::LevelContext& level = *s.live_level();
  EXPECT_FALSE(shown_scene(s).has_value());  // a scrolling level has no fixed scene
  EXPECT_TRUE(render_hud_strip(s, 320, 144).empty());
  level.arena = 1;
  // With the arena flag set, the level becomes a fixed scene keyed by its level id and the
  // player's tileset.
  EXPECT_EQ(shown_scene(s), scenery::SceneryScene::arena(level.manifest.header.level_id, level.player.tileset));
  EXPECT_TRUE(render_hud_strip(s, 320, 144).empty());  // the strip is inside the picture
  // The default style gives two original-screen rects; style 2 gives one, and the strip mask then
  // becomes non-empty.
  EXPECT_EQ(original_screen_rects(s, 320, 144).size(), 2u);
  s.settings.hud_style = 2;
  EXPECT_EQ(original_screen_rects(s, 320, 144).size(), 1u);
  const std::vector<std::uint8_t> mask = render_hud_strip(s, 320, 144);
  // The mask covers the whole 320 x 144 view at one byte a pixel; a nonzero byte marks a covered
  // pixel.
  ASSERT_EQ(mask.size(), 320u * 144u);
  int covered = 0;
  for (int y = 0; y < 144; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (mask[static_cast<std::size_t>(y) * 320 + x] == 0) continue;
      ++covered;
      // Only the two corner groups may be covered: on the left x 7..88 and y 7..24, on the right x
      // 279..312 and y 7..16.
      const bool left = x >= 7 && x <= 88 && y >= 7 && y <= 24;
      const bool right = x >= 279 && x <= 312 && y >= 7 && y <= 16;
      EXPECT_TRUE(left || right) << x << "," << y;
    }
  }
  EXPECT_GT(covered, 0);
}

}  // namespace
}  // namespace orv2::session_view
