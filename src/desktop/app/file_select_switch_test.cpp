// The file select's character switch as the App's ticks drive it: offered only while the game
// is drawn in colour, and withdrawn from a figure already on its way to the right end.

#include <cstdint>
#include <functional>
#include <variant>

#include <gtest/gtest.h>

#include "core/front_end/file_select.hpp"
#include "desktop/app/app_core.hpp"
#include "tests/support/import_rig.hpp"

namespace orv2::desktop::app {
namespace {

using test::ImportRig;

const front_end::FileSelect& file_select(ImportRig& rig) {
  return std::get<front_end::FileSelect>(rig.core->game()->session().state);
}

// Frames (one tick each) until `done` holds, at most `limit`; whether it held.
bool run_until(ImportRig& rig, const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    rig.frame();
  }
  return done();
}

TEST(FileSelectSwitch, OfferedOnlyWhileTheGameIsDrawnInColour) {
  struct Case {
    const char* name;
    bool vivid_mode;
    bool off_on_the_way;  // Vivid Mode is switched off while the figure walks to the right end
    settings::Character want;
  };
  const Case cases[] = {
      {"Vivid Mode on", true, false, settings::Character::Tammo},
      {"Vivid Mode off", false, false, settings::Character::Vello},
      {"switched off on the way", true, true, settings::Character::Vello},
  };
  for (const Case& c : cases) {
    ImportRig rig;
    rig.install_colour_edition();
    ASSERT_NE(rig.core->presentation(), nullptr) << c.name << ": " << rig.core->status_line();
    rig.core->settings().vivid_mode = c.vivid_mode;
    rig.core->settings().character = settings::Character::Vello;
    rig.core->game()->session().start_file_select();
    ASSERT_TRUE(run_until(rig, [&] { return file_select(rig).state == front_end::kFileSelectStanding; }, 200))
        << c.name;
    // The click right of the block: the figure is walked right until it stands under the block,
    // where the last step right goes on to the right end when the switch is offered.
    rig.core->click_file_select({2, 1});
    if (c.off_on_the_way) {
      ASSERT_TRUE(run_until(rig, [&] { return file_select(rig).switch_walk == front_end::kSwitchDue; }, 400))
          << c.name;
      ASSERT_TRUE(run_until(rig, [&] { return file_select(rig).x == 150; }, 40)) << c.name;
      rig.core->settings().vivid_mode = false;
      rig.frame();
      EXPECT_EQ(file_select(rig).state, front_end::kFileSelectWalkingLeft) << c.name;
      EXPECT_EQ(file_select(rig).switch_walk, front_end::kSwitchReturning) << c.name;
    }
    for (int i = 0; i < 400; ++i) rig.frame();
    const front_end::FileSelect& screen = file_select(rig);
    EXPECT_EQ(rig.core->settings().character, c.want) << c.name;
    EXPECT_EQ(screen.switch_enabled, c.vivid_mode && !c.off_on_the_way ? 1 : 0) << c.name;
    // Wherever it went, the figure ends standing under the block, the drive done.
    EXPECT_EQ(screen.x, 136) << c.name;
    EXPECT_EQ(screen.state, front_end::kFileSelectStanding) << c.name;
    EXPECT_EQ(screen.switch_walk, front_end::kSwitchIdle) << c.name;
    EXPECT_EQ(rig.core->file_select_target(), FileSelectTarget{}) << c.name;
  }
}

}  // namespace
}  // namespace orv2::desktop::app
