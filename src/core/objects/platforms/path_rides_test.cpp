/*
 * Tests the conveyor and the path-riding platforms with ObjectHarness, placing each by animation
 * number and driving it with run_behaviour or run_counting. The player starts at (0x50, 0x40), so
 * carry values read as pixels carried from there, and hit = 0x08 is how a test puts the player on
 * a platform. The circle test checks the loop's size and return point rather than each step. The
 * ride and shuttle tests count runs per phase to pin down leg lengths, pauses and the flash before
 * respawn.
 */
#include "core/objects/platforms/path_rides.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "core/objects/platforms/conveyor.hpp"
#include "tests/support/object_harness.hpp"

namespace orv2::objects::platforms {
namespace {

using test::active_object;
using test::ObjectHarness;
using test::SlotRecord;

// Animation numbers, in the same order as the five keys that rides() registers.
enum : std::uint8_t { kConveyor, kCircling, kRideRight, kRideLeft, kShuttle };

ObjectHarness rides() {
  ObjectHarness h;
  h.keys({0x5A236, 0x5A355, 0x5A5EC, 0x5A85C, 0x5AD4D});
  h.world.snapshot.player_x = 0x50;
  h.world.snapshot.player_y = 0x40;
  return h;
}

TEST(Conveyor, PushesThePlayerOnePixelEverySecondRunOnlyWhileStoodOn) {
  ObjectHarness h = rides();
  h.slot(0, active_object(100, 96, kConveyor));
  // The first run is start-up. The next 8 have nobody on the belt, so no carry may appear.
  h.run_counting(1, 0);
  h.run_counting(8, 0);
  EXPECT_FALSE(h.world.mailbox.carry_x.present);
  h.world.slots[0].hit = 0x08;
  const auto runs = h.run_counting(8, 0);
  // 8 runs with the player on give 4 pushes: 0x50 + 4 = 0x54, with one rightward camera nudge per
  // push.
  EXPECT_EQ(h.world.mailbox.carry_x.value, 0x54);
  EXPECT_EQ(h.world.view.camera_nudge_right, 4);
  for (const SlotRecord& r : runs) EXPECT_EQ(r.x, 100) << "the belt itself never moves";
}

TEST(CirclingObject, TravelsAnEightyPixelCircleFromItsTopAndBack) {
  struct Case {
    std::uint16_t target_x;
    int first_dx;  // its first step's direction: clockwise when the player is to its right
  };
  for (const Case c : {Case{300, 1}, Case{20, -1}}) {
    ObjectHarness h = rides();
    h.world.scan.target_x = c.target_x;
    h.slot(0, active_object(200, 200, kCircling));
    h.run_counting(1, 0);
    EXPECT_EQ(h.world.slots[0].y(), 164) << "the first run only lifts it 36 pixels";
    EXPECT_EQ(h.world.slots[0].x(), 200);
    ++h.world.clock.frame_count;  // the circle starts on the next even run
    int min_x = 200, max_x = 200, min_y = 164, max_y = 164;
    int first_dx = 0;
    for (int step = 0; step < 80; ++step) {
      // Each step is two runs, one of them even, so 80 steps make one full circle. front() is the
      // record of the first run in the pair.
      const auto r = h.run_counting(2, 0).front();
      // The sign of the x offset from 200 on the third step shows which way it set off.
      if (step == 2) first_dx = r.x > 200 ? 1 : r.x < 200 ? -1 : 0;
      min_x = std::min<int>(min_x, r.x), max_x = std::max<int>(max_x, r.x);
      min_y = std::min<int>(min_y, r.y), max_y = std::max<int>(max_y, r.y);
    }
    EXPECT_EQ(first_dx, c.first_dx) << c.target_x;
    // Each axis spans 80 pixels, and after 80 steps it is back at (200, 164).
    EXPECT_EQ(max_x - min_x, 80) << c.target_x;
    EXPECT_EQ(max_y - min_y, 80) << c.target_x;
    EXPECT_EQ(h.world.slots[0].x(), 200) << "a turn is 80 steps";
    EXPECT_EQ(h.world.slots[0].y(), 164);
  }
}

TEST(CirclingObject, CarriesEvenAZeroVerticalStep) {
  ObjectHarness h = rides();
  ObjectSlot s = active_object(200, 200, kCircling);
  // Vertical quarter 1 at index 2 and horizontal quarter 0 at index 20. P[20] is 3, so the run
  // moves 3 right and 0 down.
  s.phase = 0x10;
  s.byte(24) = 2;  // P[2] = 0: no vertical step
  s.byte(25) = 20;
  s.hit = 0x08;
  h.slot(0, s);
  h.run_behaviour(1, 0);
  EXPECT_EQ(h.world.slots[0].y(), 200);
  ASSERT_TRUE(h.world.mailbox.carry_y.present);
  // carry_y is present even though it holds the unchanged 0x40, alongside carry_x at 0x50 + 3.
  EXPECT_EQ(h.world.mailbox.carry_y.value, 0x40);
  EXPECT_EQ(h.world.mailbox.carry_x.value, 0x53);
}

TEST(DiagonalRide, WaitsToBeBoardedThenTravelsFlashesAndReturnsToItsOrigin) {
  struct Case {
    std::uint8_t anim;
    int dx;
    std::uint8_t nudge_right, nudge_left;  // over the trip, the player running left (speed 0x7F)
  };
  // The leftward ride nudges the camera left on all 128 steps despite the player running left; the
  // rightward ride nudges neither way.
  for (const Case c : {Case{kRideRight, 1, 0, 0}, Case{kRideLeft, -1, 0, 128}}) {
    ObjectHarness h = rides();
    h.world.snapshot.speed = 0x7F;
    // The end of the test expects the slot back at this same (200, 96).
    h.record_object(0, 200, 96, c.anim);
    h.run_counting(4, 0);
    EXPECT_EQ(h.world.slots[0].phase, 0) << "waits until boarded";
    h.world.slots[0].hit = 0x08;
    h.run_counting(1, 0);
    ASSERT_EQ(h.world.slots[0].phase, 1);
    // 48 up, 32 down, 48 up: one pixel each way per even run.
    h.world.clock.frame_count = 0;
    // 256 runs hold 128 even runs, one step each, so x moves 128 and y rises 48 - 32 + 48 = 64.
    h.run_counting(2 * 128, 0);
    EXPECT_EQ(h.world.slots[0].x(), 200 + c.dx * 128);
    EXPECT_EQ(h.world.slots[0].y(), 96 - 64);
    EXPECT_EQ(h.world.slots[0].phase, 4);
    EXPECT_EQ(h.world.slots[0].byte(28), 63) << "its flash starts on the odd run after the last move";
    EXPECT_EQ(h.world.mailbox.carry_x.value, static_cast<std::uint16_t>(0x50 + c.dx * 128));
    EXPECT_EQ(h.world.mailbox.carry_y.value, 0x40 - 64);
    EXPECT_EQ(h.world.view.camera_nudge_right, c.nudge_right);
    EXPECT_EQ(h.world.view.camera_nudge_left, c.nudge_left);
    // The first phase-4 run is already inside the 256 runs. 62 more leave the countdown at 1, and
    // the next run reaches 0 and parks the slot at its origin.
    h.run_counting(62, 0);  // still stood on: it keeps flashing all the same
    EXPECT_EQ(h.world.slots[0].state, kSlotActive) << "flashes 64 runs";
    h.run_counting(1, 0);
    EXPECT_EQ(h.world.slots[0].state, kSlotParked);
    EXPECT_EQ(h.world.slots[0].x(), 200);
    EXPECT_EQ(h.world.slots[0].y(), 96);
    EXPECT_TRUE(h.world.unported_keys.empty());
  }
}

TEST(ShuttlePlatform, LegsEndOnTheirLengthAndEasyModeTakesTwiceTheRuns) {
  struct Case {
    std::uint8_t easy;
    int first_leg_runs, pause_runs, second_leg_runs;
  };
  // 40 pixels in steps 1, 2, 1, ... take 27 moving runs; 80 in steps 2, 1, ... take 53. Easy
  // mode moves on even frame counts only.
  for (const Case c : {Case{0, 27, 48, 53}, Case{1, 54, 48, 106}}) {
    ObjectHarness h = rides();
    h.world.setup.easy_mode = c.easy;
    h.slot(0, active_object(100, 96, kShuttle));
    h.run_counting(1, 0);
    int runs = 0;
    while (h.world.slots[0].phase == 2) {
      h.run_counting(1, 0);
      ++runs;
    }
    EXPECT_EQ(runs, c.first_leg_runs) << int(c.easy);
    // The half leg right: 100 + 40.
    EXPECT_EQ(h.world.slots[0].x(), 140);
    runs = 0;
    while (h.world.slots[0].phase == 3) {
      h.run_counting(1, 0);
      ++runs;
    }
    EXPECT_EQ(runs, c.pause_runs) << int(c.easy);
    runs = 0;
    while (h.world.slots[0].phase == 4) {
      h.run_counting(1, 0);
      ++runs;
    }
    EXPECT_EQ(runs, c.second_leg_runs) << int(c.easy);
    // A full leg back left: 140 - 80.
    EXPECT_EQ(h.world.slots[0].x(), 60);
  }
}

}  // namespace
}  // namespace orv2::objects::platforms
