#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/player_run.hpp"

namespace orv2::player {
namespace {

using test::PlayerRun;

// A hazard cell where the standing player's body is (x + 8, y + 12).
test::LevelFixture hazard_level() {
  auto level = test::flat_ground(4, 0x200);
  level.cell(0x20, 7, 0x50);
  return level;
}

TEST(PlayerHurt, HazardLowOnTheScreenKillsElsewhereHurts) {
  struct Case {
    const char* name;
    std::uint16_t camera_y;  // the player stands at y 0x64
    std::uint8_t power;
    std::uint8_t star_high;
    std::uint8_t hurt;  // hurt byte after the frame
    std::uint8_t power_after;
    std::uint8_t sound;
  };
  const Case cases[] = {
      // (y - camera y + 98) as a signed byte: 0x7E is mid-screen, 0x86 low on the screen.
      {"mid-screen big", 0x48, 1, 0, 0x00, 0, 0x14},  {"mid-screen fire", 0x48, 3, 0, 0x00, 1, 0x14},
      {"mid-screen ears", 0x48, 2, 0, 0x00, 1, 0x14}, {"mid-screen small", 0x48, 0, 0, 0xFF, 0, 0x0F},
      {"low big", 0x40, 1, 0, 0xFF, 1, 0x0F},         {"mid-screen with a star", 0x48, 1, 4, 0x00, 1, 0x00},
      {"low with a star", 0x40, 1, 4, 0xFF, 1, 0x0F},
  };
  for (const Case& c : cases) {
    PlayerRun run(hazard_level());
    run.camera_y = c.camera_y;
    run.player().power = c.power;
    run.player().star_high = c.star_high;
    run.frame({});
    EXPECT_EQ(run.player().hurt, c.hurt) << c.name;
    EXPECT_EQ(run.player().power, c.power_after) << c.name;
    EXPECT_EQ(run.player().sound_1, c.sound) << c.name;
    if (c.hurt == 0xFF) {
      EXPECT_EQ(run.player().vertical_index, 0x5F) << c.name;
      EXPECT_EQ(run.player().virtual_y_flag, 1) << c.name;
    }
  }
}

TEST(PlayerHurt, HurtPlayerShrinksAndBlinksFor128Frames) {
  PlayerRun run(hazard_level());
  run.player().power = 1;
  run.frame({});
  ASSERT_EQ(run.player().power, 0);
  EXPECT_EQ(run.player().blink_timer, 0x7F);  // 0x80, one frame counted off by the pose
  // Still on the hazard: the blinking protects the small player for 127 more frames.
  run.idle(127);
  EXPECT_EQ(run.player().blink_timer, 0);
  EXPECT_EQ(run.player().hurt, 0);
  run.frame({});
  EXPECT_EQ(run.player().hurt, 0xFF);
}

TEST(PlayerHurt, BlinkingShowsTheSmallPoseInRunsOfFourFrames) {
  PlayerRun run(test::flat_ground(4, 0x200));
  PlayerSim& p = run.player();
  p.power = 1;
  p.blink_timer = 0x0C;
  std::vector<int> poses;
  for (int i = 0; i < 12; ++i) poses.push_back(p.pose(0).pose);
  // The counted-down timer: 0B 0A 09 08 show the big pose, 07..04 the small one (+32).
  EXPECT_EQ(poses, (std::vector<int>{0, 0, 0, 0, 32, 32, 32, 32, 0, 0, 0, 0}));
  EXPECT_EQ(p.blink_timer, 0);
}

TEST(PlayerHurt, ObjectHurtIsTakenOnce) {
  PlayerRun run(test::flat_ground(4, 0x200));
  run.player().power = 3;
  run.world().mailbox.hurt = 15;
  run.frame({});
  EXPECT_EQ(run.player().hurt, 0x0F);
  EXPECT_EQ(run.world().mailbox.hurt, 0);
  run.frame({});
  EXPECT_EQ(run.player().power, 1);
  EXPECT_EQ(run.player().hurt, 0);
  // Long after the blinking the player is still big: one hit is one step down.
  run.idle(300);
  EXPECT_EQ(run.player().power, 1);
  EXPECT_EQ(run.player().hurt, 0);
}

TEST(PlayerHurt, DeathFallRisesThenLeavesTheScreen) {
  PlayerRun run(hazard_level());
  run.frame({});
  ASSERT_EQ(run.player().hurt, 0xFF);
  const int start = run.player().y;
  int top = start;
  int frames = 0;
  while (run.player().death_flag == 0 && frames < 400) {
    run.frame({});
    top = std::min<int>(top, run.player().y);
    ++frames;
  }
  EXPECT_EQ(run.player().death_flag, 1);
  EXPECT_EQ(start - top, 36);  // the rise of the death table, indices 71 down to 48
  EXPECT_EQ(run.player().music_request, 2);
  EXPECT_EQ(run.player().timer, 0xC0);
  EXPECT_EQ(run.player().power, 0);
  // Off the bottom: (y - camera y + 0x62) & 0xF0 is 0xB0.
  EXPECT_EQ((run.player().y - 0x48 + 0x62) & 0xF0, 0xB0);
}

}  // namespace
}  // namespace orv2::player
