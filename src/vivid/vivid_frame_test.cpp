#include <gtest/gtest.h>

#include "core/castle/castle_door.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/vivid_screens.hpp"
#include "vivid/vivid_frame.hpp"

namespace orv2::vivid {
namespace {

map_sim::MapSim& live_map(session::Session& s) { return *std::get<std::unique_ptr<map_sim::MapSim>>(s.state); }

TEST(VividFrame, EveryFixedModeDrawsAtEverySize) {
  session::Session s = session::Session::create(test::with_congrats_tiles(test::load_session_kit()));
  const Presentation& p = test::vivid_presentation();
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
