/*
 * Checks that render_vivid_frame_into, reusing one VividFrameBuffers and one VividFrame across a
 * scripted run of session changes, gives the same scale, size and pixels as render_vivid_frame
 * drawing each frame from nothing. The run moves through hub, level, title, file select, castle
 * and game over states and comes back to the title. Cached layouts and grown pictures are
 * therefore used after each switch of mode and again on returning to a mode. The run is repeated
 * at two view sizes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/castle/castle_door.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/vivid_screens.hpp"
#include "vivid/vivid_frame.hpp"

namespace orv2::vivid {
namespace {

// Reaches the live map simulation held in the session's state; std::get fails unless the state
// currently holds the map, so the steps that use this helper must come while the hub is shown.
map_sim::MapSim& live_map(session::Session& s) { return *std::get<std::unique_ptr<map_sim::MapSim>>(s.state); }

// Same as live_map but for the castle door state; only the castle steps, which run after
// start_castle_reveal, may call it.
castle::CastleDoor& door(session::Session& s) { return std::get<castle::CastleDoor>(s.state); }

// Frames drawn one after another with the buffers kept (as the desktop draws them) against each
// frame drawn from nothing: the kept layouts and pictures must never leak into the next frame.
TEST(VividFrameBuffers, KeptBuffersDrawEveryFrameAsAFreshDraw) {
  const Presentation& p = test::vivid_presentation();
  struct Step {
    std::string name;
    std::function<void(session::Session&)> change;
  };
  // The steps are cumulative: each change acts on the session left by the step before, so their
  // order matters. For example, "hub corner status" clears look_around before switching the status
  // style, and "zone 2" resets hud_style to 0 before changing the map screen.
  const std::vector<Step> steps = {
      {"hub", [](session::Session&) {}},
      {"hub scrolled", [](session::Session& s) { live_map(s).scroll_x = static_cast<std::uint16_t>(live_map(s).scroll_x + 37); }},
      {"hub cursor moved", [](session::Session& s) { live_map(s).cursor_x = static_cast<std::uint8_t>(live_map(s).cursor_x + 5); }},
      {"hub minigame", [](session::Session& s) { live_map(s).walk.look_around = 1; }},
      {"hub minigame blink", [](session::Session& s) { s.frame_byte = 0x10; }},
      {"hub corner status", [](session::Session& s) {
         live_map(s).walk.look_around = 0;
         s.settings.hud_style = 1;
       }},
      {"zone 2", [](session::Session& s) {
         s.settings.hud_style = 0;
         live_map(s).screen = 2;
       }},
      {"level", [](session::Session& s) { EXPECT_TRUE(s.begin_level(1, 0).has_value()); }},
      {"level corner status", [](session::Session& s) { s.settings.hud_style = 1; }},
      {"level classic status", [](session::Session& s) { s.settings.hud_style = 0; }},
      {"title", [](session::Session& s) { s.reset_to_title(); }},
      {"title again", [](session::Session&) {}},
      {"file select", [](session::Session& s) { s.start_file_select(); }},
      {"file select scrolled", [](session::Session& s) { std::get<front_end::FileSelect>(s.state).x = 200; }},
      {"castle", [](session::Session& s) { s.start_castle_reveal(castle::CastleDoor{}, 0, 0, 0); }},
      {"castle fading", [](session::Session& s) {
         door(s).state = castle::kDoorMenu;
         door(s).menu = 3;
         door(s).timer = 40;
       }},
      {"castle blinking", [](session::Session& s) {
         door(s).state = castle::kDoorPlacement;
         door(s).menu = 1;
         s.frame_byte = 0x04;
       }},
      {"castle blink off", [](session::Session& s) { s.frame_byte = 0x20; }},
      {"castle congratulations", [](session::Session& s) { door(s).state = castle::kDoorCongrats; }},
      {"game over", [](session::Session& s) {
         auto over = std::make_unique<session::GameOverScreen>();
         over->player.timer = 100;
         over->player.shard_mask = 0x2B;
         s.state = std::move(over);
       }},
      {"title after the castle", [](session::Session& s) { s.reset_to_title(); }},
  };
  // One view the size of the console screen and one wider view. A new session and new buffers are
  // built for each size, so nothing kept at one size reaches the other.
  for (const auto& [w, h] : {std::pair{160, 144}, std::pair{672, 288}}) {
    session::Session run = session::Session::create(test::with_congrats_tiles(test::load_session_kit()));
    VividFrameBuffers buffers;
    VividFrame kept;
    for (const Step& step : steps) {
      step.change(run);
      const std::string where = step.name + " at " + std::to_string(w) + "x" + std::to_string(h);
      // Both draws get the same arguments (character 0, supersample 1, frame fraction 1.0), so any
      // difference can only come from what the buffers kept.
      auto fresh = render_vivid_frame(run, p, 0, w, h, 1, 1.0f);
      auto drawn = render_vivid_frame_into(run, p, 0, w, h, 1, 1.0f, buffers, kept);
      ASSERT_TRUE(fresh.has_value()) << where << ": " << fresh.error();
      ASSERT_TRUE(drawn.has_value()) << where << ": " << drawn.error();
      // Scale and dimensions are checked before the pixels, so a size mismatch is reported on its
      // own rather than only as a pixel difference.
      EXPECT_EQ(kept.scale, fresh->scale) << where;
      EXPECT_EQ(kept.frame.width, fresh->frame.width) << where;
      EXPECT_EQ(kept.frame.height, fresh->frame.height) << where;
      EXPECT_TRUE(kept.frame.pixels == fresh->frame.pixels) << where;
    }
  }
}

}  // namespace
}  // namespace orv2::vivid
