#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/golden.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/vivid_screens.hpp"
#include "vivid/vivid_frame.hpp"

namespace orv2::vivid {
namespace {

map_sim::MapSim& live_map(session::Session& s) { return *std::get<std::unique_ptr<map_sim::MapSim>>(s.state); }

// The hub where the wide view's blocks meet: the marker across a block edge, the free-look
// minigame with its arrows shown and hidden, the status line apart; at the console's size and
// in a view of 3 x 2 blocks.
TEST(VividHub, GoldenPicturesWhereBlocksMeet) {
  struct Case {
    std::string name;
    std::function<void(session::Session&)> change;
  };
  const std::vector<Case> cases = {
      {"marker_on_block_edge", [](session::Session& s) {
         live_map(s).scroll_x = 100;
         live_map(s).scroll_y = 100;
         live_map(s).cursor_x = 72;
         live_map(s).cursor_y = 120;
       }},
      {"marker_on_block_corner", [](session::Session& s) {
         live_map(s).scroll_x = 100;
         live_map(s).scroll_y = 100;
         live_map(s).cursor_x = 76;
         live_map(s).cursor_y = 128;
       }},
      {"minigame_arrows", [](session::Session& s) { live_map(s).walk.look_around = 1; }},
      {"minigame_arrows_off", [](session::Session& s) {
         live_map(s).walk.look_around = 1;
         s.frame_byte = 0x10;
       }},
      {"status_apart", [](session::Session& s) { s.settings.hud_style = 2; }},
      {"corner_status", [](session::Session& s) { s.settings.hud_style = 1; }},
  };
  for (const Case& c : cases) {
    session::Session s = session::Session::create(test::load_session_kit());
    c.change(s);
    for (const auto& [w, h, suffix] : {std::tuple{160, 144, "160x144"}, std::tuple{336, 176, "336x176"}}) {
      auto frame = render_vivid_frame(s, test::vivid_presentation(), 0, w, h, 1, 1.0f);
      ASSERT_TRUE(frame.has_value()) << c.name << ": " << frame.error();
      const std::string difference = test::compare_golden_rgb(frame->frame, "vivid_hub_" + c.name + "_" + suffix);
      EXPECT_TRUE(difference.empty()) << difference;
    }
  }
}

}  // namespace
}  // namespace orv2::vivid
