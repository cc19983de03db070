/*
 * Tests the moving platforms through ObjectHarness. Each test places a platform by animation
 * number, runs its behaviour a set number of times, and checks the slot records, the player carry
 * in world.mailbox and the camera nudges in world.view. The player starts at (0x50, 0x40), so a
 * carry value minus that start is the total pixels carried. path_of turns a run-by-run record list
 * into compact direction strings, so one expected string can cover a whole oscillation or loop.
 */
#include "core/objects/platforms/moving.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/object_harness.hpp"

namespace orv2::objects::platforms {
namespace {

using test::active_object;
using test::ObjectHarness;
using test::SlotRecord;

// Animation numbers for active_object, listed in the same order as the five keys that moving()
// registers.
enum : std::uint8_t { kUpDown44, kSideToSide60, kDiagonalDownLeft, kSquareLoop, kVerticalShuttle };

ObjectHarness moving() {
  ObjectHarness h;
  h.keys({0x58BBA, 0x58C41, 0x58CE0, 0x58E7E, 0x595FE});
  h.world.snapshot.player_x = 0x50;
  h.world.snapshot.player_y = 0x40;
  return h;
}

// The direction of each run's move as a letter (L, R, U, D, or . for none), merged into
// "letter x count" runs, e.g. "R40 D80".
std::string path_of(const SlotRecord& start, const std::vector<SlotRecord>& runs) {
  std::string out;
  char last = 0;
  int count = 0;
  SlotRecord at = start;
  const auto flush = [&] {
    // Only a flush before the first run finds count at zero. Skipping it keeps a stray entry out
    // of the string, and an empty runs list gives "".
    if (count == 0) return;
    if (!out.empty()) out += ' ';
    out += last + std::to_string(count);
  };
  for (const SlotRecord& r : runs) {
    // x is compared first, so a step that moves both ways, as a diagonal platform does, counts as
    // L or R. Only a run with no change at all gives '.'.
    const char c = r.x < at.x ? 'L' : r.x > at.x ? 'R' : r.y < at.y ? 'U' : r.y > at.y ? 'D' : '.';
    if (c != last) {
      flush();
      last = c;
      count = 0;
    }
    ++count;
    // Each record is compared with the one before it, and the first with the state after the
    // start-up run.
    at = r;
  }
  flush();
  return out;
}

TEST(MovingPlatforms, TwoPlatformsUnderThePlayerCarryTheSumOfTheirMoves) {
  ObjectHarness h = moving();
  // Two side-to-side platforms 16 pixels apart, both in phase 2 and both with hit 0x08 so that
  // both count as stood on.
  for (std::size_t i : {0u, 1u}) {
    ObjectSlot s = active_object(100 + 16 * i, 96, kSideToSide60);
    s.phase = 2;  // moving right
    s.hit = 0x08;
    h.slot(i, s);
  }
  h.run_behaviour(1, 0);
  h.run_behaviour(1, 1);
  ASSERT_TRUE(h.world.mailbox.carry_x.present);
  // Each platform adds one pixel to the same carry, 0x50 + 1 + 1 = 0x52, and each adds one
  // rightward camera nudge.
  EXPECT_EQ(h.world.mailbox.carry_x.value, 0x52);
  EXPECT_FALSE(h.world.mailbox.carry_y.present);
  EXPECT_EQ(h.world.view.camera_nudge_right, 2);

  // A diagonal platform carries both ways in one run.
  ObjectHarness d = moving();
  ObjectSlot s = active_object(100, 96, kDiagonalDownLeft);
  s.phase = 1;
  s.byte(24) = 10;
  s.hit = 0x08;
  d.slot(0, s);
  d.run_behaviour(1, 0);
  // One run moves the diagonal platform one pixel left and one down, so the carry lands at 0x50 -
  // 1 and 0x40 + 1.
  EXPECT_EQ(d.world.mailbox.carry_x.value, 0x4F);
  EXPECT_EQ(d.world.mailbox.carry_y.value, 0x41);
  EXPECT_EQ(d.world.view.camera_nudge_left, 0) << "the diagonal platforms never nudge";
}

TEST(MovingPlatforms, CameraNudgeFollowsTheSpeedByteAndBothNudgeAtRest) {
  struct Case {
    std::uint8_t phase, speed;
    std::uint8_t right, left;
  };
  // Speed 0x80 is the player at rest. With a rightward carry (phase 2) only 0x7F stops the right
  // nudge; with a leftward carry (phase 1) only 0x81 stops the left nudge.
  const Case cases[] = {
      {2, 0x80, 1, 0}, {1, 0x80, 0, 1},  // standing still: both directions nudge
      {2, 0x81, 1, 0}, {2, 0x7F, 0, 0},  // running left against a rightward carry
      {1, 0x7F, 0, 1}, {1, 0x81, 0, 0},  // running right against a leftward carry
  };
  for (const Case& c : cases) {
    ObjectHarness h = moving();
    h.world.snapshot.speed = c.speed;
    ObjectSlot s = active_object(100, 96, kSideToSide60);
    s.phase = c.phase;
    s.hit = 0x08;
    h.slot(0, s);
    h.run_behaviour(1, 0);
    EXPECT_EQ(h.world.view.camera_nudge_right, c.right) << int(c.phase) << " " << int(c.speed);
    EXPECT_EQ(h.world.view.camera_nudge_left, c.left) << int(c.phase) << " " << int(c.speed);
  }
}

TEST(MovingPlatforms, OscillationsStartTowardTheTargetWithHalfLegs) {
  ObjectHarness h = moving();
  h.world.scan.target_y = 50;  // above: starts upward
  h.slot(0, active_object(100, 96, kUpDown44));
  // The first run is start-up; its last record is where path_of starts comparing.
  const SlotRecord start = h.run_behaviour(1, 0).back();
  // The first leg is byte_1 (44) pixels and each later leg is twice that, at one pixel per run, so
  // 44 + 88 + 88 runs end exactly on the third turn.
  EXPECT_EQ(path_of(start, h.run_behaviour(44 + 88 + 88, 0)), "U44 D88 U88");

  // With the target right of the spawn, the second platform starts rightward: 60, then 120 back,
  // then 10 runs into the next leg.
  h.world.scan.target_x = 300;  // to the right
  h.slot(1, active_object(100, 96, kSideToSide60));
  const SlotRecord side = h.run_behaviour(1, 1).back();
  EXPECT_EQ(path_of(side, h.run_behaviour(60 + 120 + 10, 1)), "R60 L120 R10");
}

TEST(MovingPlatforms, SquareLoopCirclesEightyASideAfterItsFirstHalfSide) {
  struct Case {
    std::uint16_t target_x;
    const char* path;
  };
  // A target to the right gives right then down; a target to the left mirrors the loop. The final
  // 5 runs show the second lap starting down the same side.
  const Case cases[] = {
      {300, "R40 D80 L80 U80 R80 D5"},
      {20, "L40 D80 R80 U80 L80 D5"},
  };
  for (const Case& c : cases) {
    ObjectHarness h = moving();
    h.world.scan.target_x = c.target_x;
    h.slot(0, active_object(100, 96, kSquareLoop));
    const SlotRecord start = h.run_behaviour(1, 0).back();
    EXPECT_EQ(start.y, 64) << "it starts 32 pixels above its spawn";
    EXPECT_EQ(path_of(start, h.run_behaviour(40 + 4 * 80 + 5, 0)), c.path) << c.target_x;
  }
}

TEST(MovingPlatforms, VerticalShuttlePausesThirtyOneRunsAndTravelsSixtyFourInThirtyTwo) {
  ObjectHarness h = moving();
  h.slot(0, active_object(100, 96, kVerticalShuttle));
  const SlotRecord start = h.run_behaviour(1, 0).back();
  // The first run shifts it 4 pixels left of its spawn and sets flags to 0x48.
  EXPECT_EQ(start.x, 96);
  EXPECT_EQ(start.flags, 0x48);
  // 64 pixels in 32 runs means two pixels per run, with a 31-run stop at each end.
  EXPECT_EQ(path_of(start, h.run_behaviour(31 + 32 + 31 + 32, 0)), ".31 D32 .31 U32");
  // After one full pause-down-pause-up cycle it is back at its spawn height.
  EXPECT_EQ(h.world.slots[0].y(), 96);
  EXPECT_EQ(h.world.slots[0].flip_c, 0x10) << "the flashing ends when it sets off";

  h.world.slots[0].hit = 0x08;
  h.world.slots[0].byte(28) = 0;
  h.run_behaviour(1, 0);
  // A carry_y of 0x42 is the player's 0x40 plus one two-pixel step down.
  EXPECT_EQ(h.world.mailbox.carry_y.value, 0x42);
}

}  // namespace
}  // namespace orv2::objects::platforms
