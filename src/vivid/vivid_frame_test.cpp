/*
 * Tests render_vivid_frame over the session's modes: every fixed mode at several view sizes,
 * including sizes narrower than 160 pixels; the loading interlude; scenery skipping; file select
 * sprites and scrolling; level supersampling and the character used for attract demos; and golden
 * pictures of each mode. Sessions come from the loaded session kit, and the presentation comes
 * from the test support.
 */
#include <gtest/gtest.h>

#include "core/castle/castle_door.hpp"
#include "core/scenery/scene_scenery.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/vivid_screens.hpp"
#include "vivid/vivid_frame.hpp"

namespace orv2::vivid {
namespace {

map_sim::MapSim& live_map(session::Session& s) { return *std::get<std::unique_ptr<map_sim::MapSim>>(s.state); }

TEST(VividFrame, EveryFixedModeDrawsAtEverySize) {
  session::Session s = session::Session::create(test::with_congrats_tiles(test::load_session_kit()));
  const Presentation& p = test::vivid_presentation();
  // The sizes include 161x144, one column wider than the screen, and 150x200, which is narrower
  // than the screen but taller.
  const std::pair<int, int> sizes[] = {{160, 144}, {161, 144}, {150, 200}, {224, 176}, {640, 360}, {672, 288}};
  const auto check = [&](const std::string& mode) {
    for (const auto& [w, h] : sizes) {
      auto f = render_vivid_frame(s, p, 0, w, h, 1, 1.0f);
      ASSERT_TRUE(f.has_value()) << mode << " " << w << "x" << h << ": " << f.error();
      EXPECT_EQ(f->scale, 1);
      // Views below the console screen keep the screen's own size where the screen is fixed.
      if (w >= 160 && h >= 144) {
        EXPECT_EQ(f->frame.width, w) << mode;
        EXPECT_EQ(f->frame.height, h) << mode;
      }
      // Three bytes per pixel, RGB; for example 224x176 gives 118272 bytes.
      EXPECT_EQ(f->frame.pixels.size(), static_cast<std::size_t>(f->frame.width) * f->frame.height * 3) << mode;
    }
  };
  check("hub");
  live_map(s).walk.look_around = 1;
  check("hub minigame");
  live_map(s).walk.look_around = 0;
  s.settings.hud_style = 1;
  check("hub corner");
  s.settings.hud_style = 0;
  live_map(s).screen = 2;
  check("zone 2");
  // The coin room is entered from the zone 2 map state set just above, since every check reuses
  // the same session.
  s.enter_coin_room(9);
  check("coin room");
  s.reset_to_title();
  check("title");
  s.start_file_select();
  check("file select");
  s.start_castle_reveal(castle::CastleDoor{}, 0, 0, 0);
  check("castle");
  s.state = std::make_unique<session::GameOverScreen>();
  check("game over");
}

}  // namespace
}  // namespace orv2::vivid

namespace orv2::vivid {
namespace {

const Presentation& presentation() { return test::vivid_presentation(); }

// The interlude built with its default value draws the same pixels as the title screen. The one
// built as {0, 1} draws every byte as 0xFF, which is white, at the full requested 200x144 size.
TEST(VividFrame, LoadingInterludeIsTheTitleThenWhite) {
  session::Session s = session::Session::create(test::load_session_kit());
  s.state = session::LoadingInterlude{};
  auto first = render_vivid_frame(s, presentation(), 0, 200, 144, 1, 1.0f);
  s.reset_to_title();
  auto title = render_vivid_frame(s, presentation(), 0, 200, 144, 1, 1.0f);
  ASSERT_TRUE(first && title);
  EXPECT_EQ(first->frame.pixels, title->frame.pixels);
  s.state = session::LoadingInterlude{0, 1};
  auto white = render_vivid_frame(s, presentation(), 0, 200, 144, 1, 1.0f);
  ASSERT_TRUE(white.has_value());
  EXPECT_EQ(white->frame.pixels, std::vector<std::uint8_t>(200 * 144 * 3, 0xFF));
}

// A title scenery canvas with a single paint is registered. At exactly 160x144 the frame equals
// the plain title screen, while at 161x144 it differs, so the scenery pass paints only in the
// wider view.
TEST(VividFrame, ScenerySkipsAnExactViewWithoutCellsInside) {
  session::Session s = session::Session::create(test::load_session_kit());
  s.reset_to_title();
  const auto canvas = scenery::SceneryCanvas::from_paints(std::vector<scenery::SceneryPaint>{{10, 0, 12}}, 90);
  ASSERT_TRUE(canvas.has_value());
  ASSERT_TRUE(scenery::insert_scenery_scene(s.assets.scenery_registry, scenery::SceneryScene::title(), *canvas));
  for (const auto& [w, h, painted] : {std::tuple{160, 144, false}, std::tuple{161, 144, true}}) {
    auto frame = render_vivid_frame(s, presentation(), 0, w, h, 1, 1.0f);
    // The plain title is drawn with no sprites, no player graphics and an offset of 0.
    auto plain = render_vivid_screen(presentation().title, {}, nullptr, w, h, front_end::title_margin_rule, 0);
    ASSERT_TRUE(frame && plain);
    EXPECT_EQ(frame->frame.pixels != plain->pixels, painted) << w << "x" << h;
  }
}

TEST(VividFrame, FileSelectDigitsAndScroll) {
  session::Session s = session::Session::create(test::load_session_kit());
  s.start_file_select();
  auto slot = s.save_image.slots[1].to_bytes();
  // Writes one byte of slot 1 and rebuilds the slot through from_bytes; the sprite entries
  // expected below depend on this byte.
  slot[66] = 0x27;
  s.save_image.slots[1] = save::SaveSlot::from_bytes(slot);
  auto& state = std::get<front_end::FileSelect>(s.state);
  const PlayerGraphics& player = presentation().player_graphics(1, 0);
  const std::vector<video::OamEntry> sprites = vivid_file_select_sprites(s, state, player);
  ASSERT_GE(sprites.size(), 6u);
  // Entries are in y, x, tile, attr order, as append_player_sprites builds them. Both entries sit
  // at y 88, at x 64 and 72, one tile apart.
  EXPECT_EQ(sprites[2], (video::OamEntry{88, 64, 0x82, 0}));
  EXPECT_EQ(sprites[3], (video::OamEntry{88, 72, 0x87, 0}));
  state.x = 200;
  // Character 1 matches the player graphics taken for character 1 above. The expected picture is
  // built with 48 as the screen call's last argument.
  auto frame = render_vivid_frame(s, presentation(), 1, 160, 144, 1, 1.0f);
  auto scrolled = render_vivid_screen(presentation().file_select, vivid_file_select_sprites(s, state, player), &player,
                                      160, 144, front_end::file_select_margin_rule, 48);
  ASSERT_TRUE(frame && scrolled);
  EXPECT_EQ(frame->frame.pixels, scrolled->pixels);
}

TEST(VividFrame, LevelsScaleByTheFactorAndDemosUseTheFirstCharacter) {
  session::Session s = session::Session::create(test::load_session_kit());
  ASSERT_TRUE(s.begin_level(1, 0).has_value());
  // Factors 0 and 1 both give scale 1, and factor 2 doubles each dimension: 240x160 becomes
  // 480x320.
  for (const auto& [factor, scale] : {std::pair{0u, 1}, std::pair{1u, 1}, std::pair{2u, 2}}) {
    auto frame = render_vivid_frame(s, presentation(), 0, 240, 160, factor, 1.0f);
    ASSERT_TRUE(frame.has_value()) << frame.error();
    EXPECT_EQ(frame->scale, scale) << factor;
    EXPECT_EQ(frame->frame.width, 240 * scale) << factor;
    EXPECT_EQ(frame->frame.height, 160 * scale) << factor;
  }
  s.reset_to_title();
  // The title ignores the supersample factor and keeps scale 1 even when 2 is asked for.
  EXPECT_EQ(render_vivid_frame(s, presentation(), 0, 240, 160, 2, 1.0f)->scale, 1);
  ASSERT_TRUE(s.start_attract_demo(0));
  auto tammo = render_vivid_frame(s, presentation(), 1, 240, 160, 1, 1.0f);
  auto vello = render_vivid_frame(s, presentation(), 0, 240, 160, 1, 1.0f);
  ASSERT_TRUE(tammo && vello);
  // In the attract demo, characters 1 and 0 draw identical pixels.
  EXPECT_EQ(tammo->frame.pixels, vello->frame.pixels);
}

}  // namespace
}  // namespace orv2::vivid

namespace orv2::vivid {
namespace {

// Six modes are each compared against stored pictures at 160x144 and 224x176; compare_golden_rgb
// returns an empty string when the picture matches.
TEST(VividFrame, GoldenPictureOfEveryMode) {
  session::Session s = session::Session::create(test::with_congrats_tiles(test::load_session_kit()));
  const auto expect_golden = [&](const std::string& name) {
    for (const auto& [w, h, suffix] : {std::tuple{160, 144, "160x144"}, std::tuple{224, 176, "224x176"}}) {
      auto frame = render_vivid_frame(s, test::vivid_presentation(), 0, w, h, 1, 1.0f);
      ASSERT_TRUE(frame.has_value()) << name << ": " << frame.error();
      const std::string difference = test::compare_golden_rgb(frame->frame, "vivid_frame_" + name + "_" + suffix);
      EXPECT_TRUE(difference.empty()) << difference;
    }
  };
  expect_golden("overworld");
  s.reset_to_title();
  expect_golden("title");
  s.start_file_select();
  expect_golden("file_select");
  // The level is begun straight from the file select state that the previous check left behind.
  ASSERT_TRUE(s.begin_level(1, 0).has_value());
  expect_golden("level");
  s.start_castle_reveal(castle::CastleDoor{}, 0, 0, 0);
  expect_golden("castle");
  auto over = std::make_unique<session::GameOverScreen>();
  over->player.timer = 100;
  over->player.shard_mask = 0x2B;
  s.state = std::move(over);
  expect_golden("game_over");
}

}  // namespace
}  // namespace orv2::vivid
