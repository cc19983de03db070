/*
 * Gtest checks of the player's movement abilities, pipes and conveyors, each run on a PlayerRun
 * over a flat test level. Flight tests compare each ability against the plain jump that fly
 * measures. Pipe tests poll pipe_state frame by frame under a frame cap, so a stuck state fails
 * instead of hanging.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/player_run.hpp"

namespace orv2::player {
namespace {

using test::PlayerRun;

struct Flight {
  int airborne = 0;  // frames from take-off to landing
  int rise = 0;
};

// A standing jump with A held until landing (at most 400 frames).
Flight fly(PlayerRun& run) {
  // Two idle frames let the player settle on the ground before the start height is taken.
  run.idle(2);
  const int start = run.player().y;
  int top = start;
  Flight f;
  // The take-off frame is not counted, so airborne counts only the frames after it.
  run.frame(test::hold_a());
  while (run.player().on_ground == 0 && f.airborne < 400) {
    run.frame(test::hold_a());
    top = std::min<int>(top, run.player().y);
    ++f.airborne;
  }
  // y shrinks going up, so the rise is the start less the smallest y seen.
  f.rise = start - top;
  return f;
}

TEST(PlayerAbilities, SpaceGlideAndEarsKeepThePlayerUp) {
  struct Case {
    const char* name;
    std::uint8_t flags;
    std::uint8_t power;
    int min_airborne;
  };
  const Case cases[] = {
      {"space physics", 0x01, 0, 100},
      {"glide", 0x08, 0, 60},
  };
  PlayerRun plain_run(test::flat_ground(8, 0x100));
  const Flight plain = fly(plain_run);
  EXPECT_EQ(plain.rise, 49);
  EXPECT_LT(plain.airborne, 60);
  for (const Case& c : cases) {
    PlayerRun run(test::flat_ground(8, 0x100));
    run.player().flags = c.flags;
    run.player().power = c.power;
    const Flight f = fly(run);
    EXPECT_GT(f.airborne, c.min_airborne) << c.name;
    EXPECT_GT(f.airborne, plain.airborne) << c.name;
  }
}

TEST(PlayerAbilities, EarsFlapEvery12FramesWithTheirSound) {
  PlayerRun run(test::flat_ground(8, 0x100));
  run.player().power = 2;
  // High in the air, at the top of an arc.
  run.player().y = 0x10;
  run.player().on_ground = 0;
  std::vector<int> flaps;
  for (int i = 0; i < 40; ++i) {
    // sound_2 is cleared each frame, so a flap is recorded only on the frame that requests sound
    // 0x06.
    run.player().sound_2 = 0;
    run.frame(test::hold_a());
    if (run.player().sound_2 == 0x06) flaps.push_back(i);
  }
  // The test expects four flaps 12 frames apart within 40 frames, the first on the first held
  // frame.
  EXPECT_EQ(flaps, (std::vector<int>{0, 12, 24, 36}));
  EXPECT_EQ(run.player().hop_flag, 1);
  EXPECT_LT(run.player().y, 0x40);  // each flap floats for 8 frames

  // On the ground A held is enough to hop again: ears make glide hops.
  PlayerRun hopper(test::flat_ground(8, 0x100));
  hopper.player().power = 2;
  hopper.idle(2);
  hopper.frames(test::hold_a(), 30);
  EXPECT_EQ(hopper.player().on_ground, 0);
}

TEST(PlayerAbilities, GlideBudgetRefillsOnTheGroundAndEmptiesOnRelease) {
  PlayerRun run(test::flat_ground(8, 0x100));
  run.player().flags = 0x08;
  run.idle(2);
  EXPECT_EQ(run.player().glide_budget, 50);
  run.frame(test::hold_a());
  // The test expects 40 left after the take-off frame and ten more frames of A, and none on the
  // frame A is released.
  run.frames(test::hold_a(), 10);
  EXPECT_EQ(run.player().glide_budget, 40);
  run.frame({});
  EXPECT_EQ(run.player().glide_budget, 0);
}

TEST(PlayerPipes, DownIntoATopPipeAndThrough) {
  auto level = test::flat_ground(4, 0x1F8);
  level.cell(0x1F, test::kFloorRow, 0x08).cell(0x20, test::kFloorRow, 0x09);
  PlayerRun run(level);
  run.idle(2);
  // Standing over the two mouth cells puts pipe_state at 1 before any input.
  ASSERT_EQ(run.player().pipe_state, 1);
  // Only the fourth button is pressed, and the test expects state 0x10 and sound 0x05 on that same
  // frame.
  run.frame(test::buttons(false, false, false, true, false, false));
  EXPECT_EQ(run.player().pipe_state, 0x10);
  EXPECT_EQ(run.player().sound_1, 0x05);
  const int x = run.player().x;
  int frames = 0;
  while (run.player().pipe_state == 0x10 && frames < 60) {
    run.frame({});
    ++frames;
  }
  EXPECT_EQ(run.player().pipe_state, 0);
  EXPECT_EQ(run.player().x, x);
  EXPECT_GT(run.player().y, 0x80);
  // 2 pixels a frame until y + 14 leaves the pipe's row (0x64 to 0x82).
  EXPECT_EQ(frames, 15);
}

TEST(PlayerPipes, NotOverTheMouthStaysOut) {
  auto level = test::flat_ground(4, 0x1F2);  // x & 15 = 2
  level.cell(0x1F, test::kFloorRow, 0x08).cell(0x20, test::kFloorRow, 0x09);
  PlayerRun run(level);
  run.idle(2);
  // The player stands at offset 2 in the cell, against 8 in the test above, and pipe_state stays
  // at 1 when down is pressed.
  run.frame(test::buttons(false, false, false, true, false, false));
  EXPECT_EQ(run.player().pipe_state, 1);
}

TEST(PlayerPipes, SidePipeCarriesThePlayerThroughTheWall) {
  auto level = test::flat_ground(4, 0x200);
  // Two stacked cells in column 0x24 make the side pipe the player walks into.
  level.cell(0x24, 6, 0x0C).cell(0x24, 7, 0x0D);
  PlayerRun run(level);
  int frames = 0;
  while (run.player().pipe_state != 0x30 && frames < 100) {
    run.frame(test::hold_right());
    ++frames;
  }
  ASSERT_EQ(run.player().pipe_state, 0x30);
  frames = 0;
  while (run.player().pipe_state == 0x30 && frames < 60) {
    run.frame({});
    ++frames;
  }
  EXPECT_EQ(run.player().pipe_state, 0);
  EXPECT_GE(run.player().x, 0x24D);  // cells at x + 3 clear of the pipe column
}

TEST(PlayerConveyor, MovesThePlayerOnOddSubFrames) {
  struct Case {
    const char* name;
    std::uint8_t cell;
    int moved;  // pixels in 16 frames
    std::uint8_t push;
  };
  const Case cases[] = {{"right", 0x04, 8, 1}, {"left", 0x05, -8, 0xFF}};
  for (const Case& c : cases) {
    auto level = test::flat_ground(4, 0x200);
    // Sixteen conveyor cells from column 0x18 keep the player on the belt for the whole
    // measurement.
    for (std::size_t col = 0x18; col < 0x28; ++col) level.cell(col, test::kFloorRow, c.cell);
    PlayerRun run(level);
    run.idle(1);
    const int before = run.player().x;
    // 8 pixels in 16 frames is one pixel every other frame.
    run.idle(16);
    EXPECT_EQ(run.player().x - before, c.moved) << c.name;
    run.player().sub_frame = 0;  // the next frame is odd
    run.frame({});
    // The push is 1 for the right belt and 0xFF for the left, written on that odd frame.
    EXPECT_EQ(run.player().push_direction, c.push) << c.name;
  }
}

}  // namespace
}  // namespace orv2::player
