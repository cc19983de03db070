/*
 * Drives the bouncer, chaser, leaper, piston and the proximity dropper through the object harness.
 * cell lays solid tiles for floors and walls, the scan and snapshot place and turn the player, and
 * slots are stepped a run at a time. Some tests first run an object to find a position, then
 * replay from it.
 */
#include "core/objects/enemies/bouncers_and_pistons.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "core/objects/enemies/proximity_dropper.hpp"
#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;

// Indices 0 to 5, in the order of the six keys passed to the harness in hazards().
enum : std::uint8_t { kBouncer, kDropper, kChaser, kLeaper, kPistonDown, kPistonUp };

ObjectHarness hazards() {
  ObjectHarness h;
  h.keys({0x5AB79, 0x5AC3C, 0x59545, 0x581B1, 0x584CB, 0x584E0});
  return h;
}

// A down-right bouncer is first run beside the wall (column 9) and floor (row 8) to record where
// it turned and where it bounced. Placed at exactly that corner, one run takes phase 2 to 4 at the
// floor, then 4 to 3 at the wall, without moving, and byte 31 copies the 3.
TEST(DiagonalBouncer, InACornerTurnsTwiceInOneRunWithoutMoving) {
  ObjectHarness h = hazards();
  for (std::size_t col = 0; col < 32; ++col) h.cell(col, 8, 0x10);  // floor
  for (std::size_t row = 0; row < 9; ++row) h.cell(9, row, 0x10);   // wall to the right
  // A right-down bouncer meets the wall first (and turns left), then the floor: note where.
  ObjectSlot s = active_object(120, 100, kBouncer);
  s.phase = 2;
  h.slot(0, s);
  std::uint16_t wall_x = 0, floor_y = 0;
  for (int run = 0; run < 100 && floor_y == 0; ++run) {
    const ObjectSlot before = h.world.slots[0];
    h.run_behaviour(1, 0);
    const ObjectSlot& after = h.world.slots[0];
    if (before.phase == 2 && after.phase == 1) wall_x = before.x();
    if (before.phase == 1 && after.phase == 3) floor_y = before.y();
  }
  ASSERT_NE(wall_x, 0);
  ASSERT_NE(floor_y, 0);
  // In the corner, moving down-right: up at the floor, then left at the wall, in one run.
  ObjectHarness corner = h;
  s = active_object(wall_x, floor_y, kBouncer);
  s.phase = 2;
  corner.slot(1, s);
  corner.run_behaviour(1, 1);
  EXPECT_EQ(corner.world.slots[1].phase, 3);
  EXPECT_EQ(corner.world.slots[1].byte(31), 3);
  EXPECT_EQ(corner.world.slots[1].x(), wall_x);
  EXPECT_EQ(corner.world.slots[1].y(), floor_y);
}

// A player 47 pixels off on either side starts the drop within two runs; at 48 pixels it does not.
// Between ceilings at row 2 and floors at row 14 it then falls in phase 1, sets sfx_request_2 to
// 10, climbs in phase 2 and ends in phase 3 above its lowest point.
TEST(ProximityDropper, DropsForAPlayerWithin47PixelsAndClimbsBack) {
  for (const int distance : {47, -47, 48, -48}) {
    ObjectHarness h = hazards();
    h.world.scan.target_x = static_cast<std::uint16_t>(200 + distance);
    h.slot(0, active_object(200, 100, kDropper));
    h.run_behaviour(2, 0);
    EXPECT_EQ(h.world.slots[0].phase == 1, std::abs(distance) < 48) << distance;
  }
  ObjectHarness h = hazards();
  for (std::size_t col = 0; col < 32; ++col) {
    h.cell(col, 14, 0x10);
    h.cell(col, 2, 0x10);
  }
  h.world.scan.target_x = 210;
  h.slot(0, active_object(200, 100, kDropper));
  h.run_behaviour(2, 0);
  int runs = 0;
  while (h.world.slots[0].phase == 1) {
    h.run_counting(1, 0);
    ASSERT_LT(++runs, 200);
  }
  EXPECT_EQ(h.world.requests.sfx_request_2, 10);
  const int bottom = h.world.slots[0].y();
  EXPECT_GT(bottom, 200);
  while (h.world.slots[0].phase == 2) {
    h.run_counting(1, 0);
    ASSERT_LT(++runs, 400);
  }
  EXPECT_EQ(h.world.slots[0].phase, 3);
  EXPECT_LT(h.world.slots[0].y(), bottom);
}

// It moves only when the player faces the way it must go to reach him, that is, away from it. From
// (facing - 1) | 1, facing 1 or 2 reads as +1 and 0 or 0xFF as -1. With target_x equal to its own
// x the way to go is 0, which no facing equals, so it stays on sprite 0x0E.
TEST(ShyChaser, FreezesWhileWatchedOrLevelWithThePlayer) {
  struct Case {
    std::uint16_t target_x;
    std::uint8_t facing;
    bool moves;
  };
  const Case cases[] = {
      {300, 1, true},  {300, 2, true},    {300, 0, false},  // player to its right
      {100, 0, true},  {100, 0xFF, true}, {100, 1, false},  // player to its left
      {200, 1, false}, {200, 0, false},                     // directly above
  };
  for (const Case c : cases) {
    ObjectHarness h = hazards();
    h.world.scan.target_x = c.target_x;
    h.world.scan.target_y = 100;
    h.world.snapshot.facing_right = c.facing;
    h.slot(0, active_object(200, 100, kChaser));
    h.run_counting(8, 0);  // start-up and one move on the fourth runs
    EXPECT_EQ(h.world.slots[0].x() != 200, c.moves) << c.target_x << " " << int(c.facing);
    if (!c.moves) {
      EXPECT_EQ(h.world.slots[0].sprite, 0x0E);
    }
  }
}

// The first run jumps 20 up to 180. Eight rise steps then take twice 2+1+2+1+1+1+0+0 = 16,
// reaching 164, and switch to phase 2. With screen_y set to 159 the slot stays; at 160 it empties
// and camera_hold drops from 3 to 2.
TEST(Leaper, RisesSixteenThenFallsUntilAStepStartsBelowTheScreen) {
  ObjectHarness h = hazards();
  ObjectSlot s = active_object(200, 200, kLeaper);
  s.screen_y = 150;
  h.slot(0, s);
  h.run_behaviour(1, 0);
  EXPECT_EQ(h.world.slots[0].y(), 180);
  h.run_behaviour(8, 0);
  EXPECT_EQ(h.world.slots[0].y(), 164);
  EXPECT_EQ(h.world.slots[0].phase, 2);
  h.world.view.camera_hold = 3;
  h.world.slots[0].screen_y = 159;
  h.run_behaviour(1, 0);
  EXPECT_EQ(h.world.slots[0].state, kSlotActive);
  h.world.slots[0].screen_y = 160;
  h.run_behaviour(1, 0);
  EXPECT_EQ(h.world.slots[0].state, kSlotEmpty);
  EXPECT_EQ(h.world.view.camera_hold, 2);
}

// Within 23 pixels on either side it stays in phase 0. From 24 away the first run arms it. Then 32
// runs move it 32 out (down for kPistonDown, up for kPistonUp), and 32 more bring it back to 100
// in phase 3 with a rest of 24, which ends on the rest's 24th run.
TEST(Piston, WaitsWhileThePlayerIsNearThenMovesThirtyTwoOutAndBackAndRests) {
  for (const int distance : {23, -23}) {
    ObjectHarness h = hazards();
    h.world.scan.target_x = static_cast<std::uint16_t>(200 + distance);
    h.slot(0, active_object(200, 100, kPistonDown));
    h.run_behaviour(3, 0);
    EXPECT_EQ(h.world.slots[0].phase, 0) << distance;
    EXPECT_EQ(h.world.slots[0].flip_a, 0x80);
  }
  for (const auto& [anim, out] : {std::pair{kPistonDown, 1}, std::pair{kPistonUp, -1}}) {
    ObjectHarness h = hazards();
    h.world.scan.target_x = 224;
    h.slot(0, active_object(200, 100, anim));
    h.run_behaviour(1, 0);
    EXPECT_EQ(h.world.slots[0].flags, 0x44);
    h.run_behaviour(32, 0);
    EXPECT_EQ(h.world.slots[0].y(), 100 + 32 * out);
    h.run_behaviour(32, 0);
    EXPECT_EQ(h.world.slots[0].y(), 100);
    EXPECT_EQ(h.world.slots[0].phase, 3);
    h.run_behaviour(23, 0);
    EXPECT_EQ(h.world.slots[0].phase, 3);
    h.run_behaviour(1, 0);
    EXPECT_EQ(h.world.slots[0].phase, 0);
  }
  ObjectHarness h = hazards();
  h.world.snapshot.pipe_flag = 1;
  h.slot(0, active_object(200, 100, kPistonDown));
  h.run_behaviour(1, 0);
  EXPECT_EQ(h.world.slots[0].state, kSlotEmpty) << "removed while the player is in a pipe";
}

}  // namespace
}  // namespace orv2::objects::enemies
