/*
 * Checks the stepping rules with worked values: levels stop at 0 and 1 and snap to tenths, the
 * dead zone stays within 10..80% and its bar runs from 0 to 1, and the window scale wraps between
 * 8 and 1.
 */
#include "desktop/settings/setting_steps.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace orv2::desktop::settings {
namespace {

TEST(SettingSteps, LevelsMoveInTenthsAndStopAtTheEnds) {
  struct Case {
    float level;
    int step;
    float want;
    const char* text;
  };
  const std::vector<Case> cases = {
      {1.0f, 0, 1.0f, "100%"},  // an activation at 100% stays there
      {1.0f, -1, 0.9f, "90%"},
      {0.0f, -1, 0.0f, "0%"},
      {0.7f, 0, 0.8f, "80%"},
      {0.74f, 1, 0.8f, "80%"},  // a stored level between steps snaps to the nearest tenth first
  };
  for (const Case& c : cases) {
    const float got = stepped_level(c.level, c.step);
    EXPECT_FLOAT_EQ(got, c.want) << c.level << " step " << c.step;
    EXPECT_EQ(percent_text(got), c.text) << c.level << " step " << c.step;
  }
}

TEST(SettingSteps, DeadZoneStaysWithin10And80) {
  EXPECT_FLOAT_EQ(stepped_dead_zone(0.8f, 1), 0.8f);
  EXPECT_FLOAT_EQ(stepped_dead_zone(0.1f, -1), 0.1f);
  // A step of 0 counts as one step up, so 30% becomes 30 + 5 = 35%.
  EXPECT_FLOAT_EQ(stepped_dead_zone(0.3f, 0), 0.35f);
  EXPECT_EQ(percent_text(stepped_dead_zone(0.3f, -1)), "25%");
  EXPECT_FLOAT_EQ(dead_zone_bar(0.1f), 0.0f);
  EXPECT_FLOAT_EQ(dead_zone_bar(0.8f), 1.0f);
}

TEST(SettingSteps, WindowScaleWrapsAround) {
  // 8 stepped by +1 gives (7 + 1) % 8 + 1 = 1.
  EXPECT_EQ(stepped_window_scale(8, 1), 1);
  EXPECT_EQ(stepped_window_scale(1, -1), 8);
  EXPECT_EQ(stepped_window_scale(3, 1), 4);
}

}  // namespace
}  // namespace orv2::desktop::settings
