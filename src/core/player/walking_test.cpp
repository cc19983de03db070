#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/player_run.hpp"

namespace orv2::player {
namespace {

using test::PlayerRun;

// Steady speeds: right adds 8 and friction takes 4 each frame until the cap; the speed table
// then gives the pixels of every 8 frames.
TEST(PlayerWalk, SpeedsComeFromTheTables) {
  struct Case {
    const char* name;
    joypad::Joypad held;
    std::uint8_t speed;  // steady speed byte
    int moved;           // pixels in 64 frames at that speed
  };
  const Case cases[] = {
      {"walk right", test::hold_right(), 0xBB, 72},
      {"run right", test::hold_right(true), 0xEF, 96},
      {"walk left", test::hold_left(), 0x4C, -56},
      {"run left", test::hold_left(true), 0x0C, -96},
  };
  for (const Case& c : cases) {
    PlayerRun run(test::flat_ground(4, 0x200));
    run.frames(c.held, 40);
    const int before = run.player().x;
    run.frames(c.held, 64);
    EXPECT_EQ(run.player().speed, c.speed) << c.name;
    EXPECT_EQ(run.player().x - before, c.moved) << c.name;
    EXPECT_EQ(run.player().y, test::kStandingY) << c.name;
    EXPECT_EQ(run.player().on_ground, 1) << c.name;
  }
}

TEST(PlayerWalk, FrictionStopsAWalkIn14Frames) {
  PlayerRun run(test::flat_ground(4, 0x200));
  run.frames(test::hold_right(), 40);
  ASSERT_EQ(run.player().speed, 0xBB);
  run.idle(13);
  EXPECT_EQ(run.player().speed, 0x87);
  run.idle(1);
  EXPECT_EQ(run.player().speed, 0x80);
}

TEST(PlayerWalk, WallStopsThePlayerAndItsSpeed) {
  auto level = test::flat_ground(4, 0x200);
  // A wall two cells high in column 0x24 (x 0x240..0x24F), on the floor.
  level.cell(0x24, 6, 0x10).cell(0x24, 7, 0x10);
  PlayerRun run(level);
  int furthest = 0;
  for (int i = 0; i < 120; ++i) {
    run.frame(test::hold_right(true));
    furthest = std::max<int>(furthest, run.player().x);
  }
  EXPECT_EQ(furthest, 0x240 - 13);
  EXPECT_EQ(run.player().x, 0x240 - 13);
}

TEST(PlayerWalk, ViewClampKeepsThePlayerOnScreen) {
  PlayerRun run(test::flat_ground(4, 0x200));
  run.follow = false;
  run.camera_x = 0x200;
  run.frames(test::hold_right(true), 200);
  // (x - camera x + 0x60) stays at most 0xA0.
  EXPECT_EQ(run.player().x, 0x200 + 0x40);
  run.frames(test::hold_left(true), 300);
  EXPECT_EQ(run.player().x, 0x200 - 0x50);
}

}  // namespace
}  // namespace orv2::player
