/*
 * Tests the ground walkers through an ObjectHarness whose anim indices select the behaviour keys
 * listed in walkers() and whose row 10 is solid across 32 columns. Each test places an active
 * object with a chosen phase, sets the target x, runs some behaviour passes and checks the slot's
 * position, phase, sprite, flags or flips. Boundaries such as the charge distance and the turning
 * look-ahead are checked as case tables.
 */
#include "core/objects/enemies/ground_walkers.hpp"

#include <gtest/gtest.h>

#include "core/objects/slot_bytes.hpp"
#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;

constexpr std::uint8_t kSolid = 0x10;
// Top of the solid row 10 (10 * 16), where a walker stands.
constexpr std::uint16_t kFloorY = 160;

// Anim n of the harness runs these keys.
enum : std::uint8_t {
  kCharger,
  kHider,
  kDropWalk,
  kDropWalkPalette,
  kLowTurner,
  kHighTurner,
  kTakesOff,
  kSwimmer
};

ObjectHarness walkers() {
  ObjectHarness h;
  // The order must match the anim enum above: anim n runs the nth key.
  h.keys({0x59D5A, 0x5A179, 0x59431, 0x5945A, 0x5A739, 0x5A6E7, 0x58F4C, 0x59774});
  for (std::size_t col = 0; col < 32; ++col) h.cell(col, 10, kSolid);
  return h;
}

TEST(Charger, ChargesWhenThePlayerIsNearerThan36Pixels) {
  struct Case {
    std::uint8_t phase;
    int target_offset;  // target_x - x after the step
    bool charges;
  };
  // Offsets straddle the strict < 36 test on both sides; {1, 35} shows the absolute distance is
  // used whichever way the charger walks.
  const Case cases[] = {
      {1, -35, true}, {1, -36, false}, {2, 35, true}, {2, 36, false}, {1, 35, true}, {2, -100, false},
  };
  for (const Case& c : cases) {
    ObjectHarness h = walkers();
    ObjectSlot s = active_object(200, kFloorY, kCharger);
    s.phase = c.phase;
    h.slot(0, s);
    // The patrol step comes before the distance check, so offsets are measured from the stepped x.
    const int moved = c.phase == 1 ? 199 : 201;
    h.world.scan.target_x = static_cast<std::uint16_t>(moved + c.target_offset);
    h.world.clock.frame_count = 1;
    h.run_behaviour(1, 0);
    EXPECT_EQ(h.world.slots[0].x(), moved);
    EXPECT_EQ(h.world.slots[0].phase, c.charges ? c.phase + 2 : c.phase)
        << "phase " << int(c.phase) << " offset " << c.target_offset;
  }
}

TEST(Charger, ChargeCovers48PixelsAndReturnsToPatrol) {
  ObjectHarness h = walkers();
  ObjectSlot s = active_object(300, kFloorY, kCharger);
  s.phase = 3;
  h.slot(0, s);
  h.world.scan.target_x = 0;
  // Phase 3 charges left: 15 runs of speeding up (runs[0..14]), then 15 of slowing, after which it
  // is back in patrol phase 1.
  const auto runs = h.run_counting(30, 0);
  EXPECT_EQ(runs[14].phase, 3);
  EXPECT_EQ(runs[14].x, 300 - 24) << "speeding up over 15 steps";
  EXPECT_EQ(runs[29].x, 300 - 48) << "slowing down over 15 more";
  EXPECT_EQ(runs[29].phase, 1);
}

TEST(HidingWalker, HidesNearThePlayerAndNotAgainFor64Runs) {
  ObjectHarness h = walkers();
  ObjectSlot s = active_object(200, kFloorY, kHider);
  s.phase = 1;
  h.slot(0, s);
  // 40 pixels left is outside -31..31, so four patrol runs leave it in phase 1.
  h.world.scan.target_x = 200 - 40;
  h.run_counting(4, 0);
  EXPECT_EQ(h.world.slots[0].phase, 1) << "40 pixels away";
  // Exactly 31 to the left is the edge that still hides.
  h.world.scan.target_x = lo16(h.world.slots[0].x() - 31);
  h.run_counting(1, 0);
  EXPECT_EQ(h.world.slots[0].phase, 3);
  EXPECT_EQ(h.world.slots[0].sprite, 99);
  EXPECT_EQ(h.world.slots[0].flags, 0x4C);
  int runs = 0;
  // Closes and reopens over the fourth-run picture steps and the 32-run wait; 200 runs bounds the
  // loop.
  while (h.world.slots[0].phase != 1 && h.world.slots[0].phase != 2) {
    h.run_counting(1, 0);
    ASSERT_LT(++runs, 200);
  }
  EXPECT_EQ(h.world.slots[0].sprite, 99);
  EXPECT_EQ(h.world.slots[0].flags, 0x4D);
  // The player sits right on it, but the 64-run timer set on reopening blocks hiding: 63 runs
  // bring it to 1, one more to 0, and the next run hides.
  h.world.scan.target_x = h.world.slots[0].x();
  h.run_counting(63, 0);
  EXPECT_LE(h.world.slots[0].phase, 2) << "the 64 runs after opening";
  h.world.scan.target_x = h.world.slots[0].x();
  h.run_counting(2, 0);
  EXPECT_EQ(h.world.slots[0].phase, 3);
}

TEST(DropThenWalk, FallsToARowAlignedFloorThenPatrols) {
  for (const std::uint8_t anim : {kDropWalk, kDropWalkPalette}) {
    ObjectHarness h = walkers();
    // Starts at y 101, off a row top, in phase 0, so it drops first.
    h.slot(0, active_object(200, 101, anim));
    h.world.scan.target_x = 300;
    int runs = 0;
    std::uint16_t last_y = 101;
    while (h.world.slots[0].phase == 0) {
      h.run_counting(1, 0);
      // No single fall step is larger than 3 pixels.
      EXPECT_LE(h.world.slots[0].y() - last_y, 3);
      last_y = h.world.slots[0].y();
      ASSERT_LT(++runs, 100);
    }
    EXPECT_EQ(h.world.slots[0].y() & 0x0C, 0);
    EXPECT_EQ(h.world.slots[0].y() >> 4, 10);
    // target_x 300 is to the right, so landing faces it in phase 2.
    EXPECT_EQ(h.world.slots[0].phase, 2);
    // The two keys differ only in their args: byte_1 gives the flags and the flag arg the 0x10
    // flip_c.
    EXPECT_EQ(h.world.slots[0].flags, anim == kDropWalk ? 0x4D : 0x48);
    EXPECT_EQ(h.world.slots[0].flip_c, anim == kDropWalk ? 0 : 0x10);
    h.run_counting(4, 0);
    EXPECT_EQ(h.world.slots[0].x(), 202);
  }
}

TEST(TurningWalker, TurnsAtItsLookAheadMetatile) {
  struct Case {
    const char* name;
    std::uint8_t anim;
    std::uint16_t y;
    bool solid_ahead;  // a solid cell 16 px ahead in the body row
    bool hole_ahead;   // the floor row 16 px ahead is open
    bool turns;
  };
  const Case cases[] = {
      {"high: solid ahead, walks on", kHighTurner, kFloorY, true, false, false},
      {"high: open metatile ahead turns it", kHighTurner, kFloorY, false, false, true},
      {"low, floor ahead", kLowTurner, kFloorY, false, false, false},
      {"low, hole ahead", kLowTurner, kFloorY, false, true, true},
      {"low, off the row top", kLowTurner, kFloorY + 4, false, false, true},
  };
  for (const Case& c : cases) {
    ObjectHarness h = walkers();
    // Moving right from x 200: the look-ahead column is (201 + 16) >> 4 = 13.
    if (c.solid_ahead) h.cell(13, 8, kSolid);
    // 0x58 is the cell value these tests write where the floor is open.
    if (c.hole_ahead) h.cell(13, 10, 0x58);
    ObjectSlot s = active_object(200, c.y, c.anim);
    s.phase = 2;
    h.slot(0, s);
    // One run: every case steps to x 201 before the look-ahead decides on the turn.
    h.run_behaviour(1, 0);
    EXPECT_EQ(h.world.slots[0].x(), 201) << c.name;
    EXPECT_EQ(h.world.slots[0].phase, c.turns ? 1 : 2) << c.name;
  }
}

TEST(WalkerThatTakesOff, RisesAtTheEndOfTheGroundAndLandsWalking) {
  ObjectHarness h = walkers();
  for (std::size_t col = 14; col < 32; ++col) h.cell(col, 10, 0x58);  // the ground ends at x 224
  // Two pixels from the edge walking right, so an odd-run ground probe soon finds nothing.
  ObjectSlot s = active_object(222, kFloorY, kTakesOff);
  s.phase = 2;
  h.slot(0, s);
  h.world.scan.target_x = 100;
  int runs = 0;
  while (h.world.slots[0].phase != 5) {
    h.run_counting(1, 0);
    ASSERT_LT(++runs, 20);
  }
  EXPECT_EQ(h.world.slots[0].sprite, 88);
  const std::uint16_t take_off_y = h.world.slots[0].y();
  // The climb is 40 pixels, and with the player left at x 100 the flight phase is 3.
  h.run_counting(40, 0);
  EXPECT_EQ(h.world.slots[0].y(), take_off_y - 40);
  EXPECT_EQ(h.world.slots[0].phase, 3) << "flies towards the player on the left";
  runs = 0;
  // Flies left, sinks and lands on row 10 as a walker in phase 1, back on the ground left of x
  // 224.
  while (h.world.slots[0].phase != 1) {
    h.run_counting(1, 0);
    ASSERT_LT(++runs, 400);
  }
  EXPECT_EQ(h.world.slots[0].sprite, 86);
  EXPECT_EQ(h.world.slots[0].y() >> 4, 10);
  EXPECT_LT(h.world.slots[0].x(), 224);
}

TEST(Swimmer, TurnsItsPictureWhileWaitingAndSwimsWhenNear) {
  ObjectHarness h = walkers();
  ObjectSlot s = active_object(200, 100, kSwimmer);
  s.phase = 3;
  h.slot(0, s);
  // 48 pixels is outside the 47-pixel notice distance; with frame_count 8 only the look-about flip
  // happens.
  h.world.scan.target_x = 200 - 48;
  h.world.clock.frame_count = 8;
  h.run_behaviour(1, 0);
  EXPECT_EQ(h.world.slots[0].phase, 3);
  EXPECT_EQ(h.world.slots[0].flip_b, 0x20);
  // 47 is within reach: it faces the player and swims, two pixels left on the next run.
  h.world.scan.target_x = 200 - 47;
  h.run_behaviour(1, 0);
  EXPECT_EQ(h.world.slots[0].phase, 1);
  EXPECT_EQ(h.world.slots[0].flip_b, 0) << "the eighth-run turn, then facing the player";
  h.run_behaviour(1, 0);
  EXPECT_EQ(h.world.slots[0].x(), 198);
}

}  // namespace
}  // namespace orv2::objects::enemies
