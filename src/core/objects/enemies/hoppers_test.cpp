/*
 * Tests the hoppers in a harness whose anim indices select the three keys in hoppers() and whose
 * row 10 is solid, putting the ground at y 160. Slot bytes are set and read by number: 16 the
 * step, 24 the falling flag, 25 the landing count, 28 the pause, 31 the saved phase. Positions and
 * phases are checked run by run through the records of run_behaviour or run_counting.
 */
#include "core/objects/enemies/hoppers.hpp"

#include <gtest/gtest.h>

#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;

constexpr std::uint8_t kSolid = 0x10;
// Anim indices, in the order of the keys in hoppers().
enum : std::uint8_t { kHopper, kDoubleHopper, kThrownHopper };

ObjectHarness hoppers() {
  ObjectHarness h;
  h.keys({0x58848, 0x5AFD7, 0x5B06D});
  for (std::size_t col = 0; col < 32; ++col) h.cell(col, 10, kSolid);  // ground at y 160
  return h;
}

TEST(Hopper, AWallDuringAHopTurnsItAtOnceAndRestartsItsLandingCount) {
  struct Case {
    const char* name;
    std::uint8_t phase;
    std::uint16_t x;
  };
  // The probe looks 7 pixels ahead into the wall at column 12 (x 192..207).
  const Case cases[] = {{"left", 1, 210}, {"right", 2, 186}};
  for (const Case& c : cases) {
    ObjectHarness h = hoppers();
    // Rows 8 and 9 make a wall spanning y 128..159, beside the hopper's body at y 150.
    h.cell(12, 8, kSolid);
    h.cell(12, 9, kSolid);
    ObjectSlot s = active_object(c.x, 150, kHopper);
    s.phase = c.phase;
    // A landing count of 2 and a mid-hop step show that the turn clears the count and moves
    // nothing.
    s.byte(25) = 2;
    s.byte(16) = 4;
    h.slot(1, s);
    const auto run = h.run_behaviour(1, 1);
    // phase ^ 3 swaps 1 and 2.
    EXPECT_EQ(run[0].phase, c.phase ^ 3) << c.name;
    EXPECT_EQ(run[0].x, c.x) << c.name << ": no step on the turn";
    EXPECT_EQ(run[0].y, 150) << c.name;
    EXPECT_EQ(h.world.slots[1].byte(25), 0) << c.name;
    EXPECT_EQ(h.world.slots[1].flip_b, 0x20) << c.name;
  }
}

TEST(Hopper, FallSpeedStopsGrowingAtTheThirteenthEntry) {
  struct Case {
    std::uint8_t step;
    int dy;
    std::uint8_t step_after;
  };
  // Step 12 holds: it adds the 12th entry again and does not advance.
  const Case cases[] = {{10, 2, 11}, {11, 3, 12}, {12, 2, 12}};
  for (const Case& c : cases) {
    ObjectHarness h = hoppers();
    ObjectSlot s = active_object(200, 100, kHopper);
    s.phase = 2;
    s.byte(24) = 1;
    s.byte(16) = c.step;
    h.slot(1, s);
    const auto run = h.run_behaviour(1, 1);
    EXPECT_EQ(run[0].y, 100 + c.dy) << int(c.step);
    EXPECT_EQ(h.world.slots[1].byte(16), c.step_after) << int(c.step);
  }
}

TEST(Hopper, HopsSixteenPixelsAndShufflesTowardsANearPlayerAfterLanding) {
  ObjectHarness h = hoppers();
  h.slot(1, active_object(200, 160, kHopper));
  h.world.scan.target_x = 230;  // near, to the right
  h.run_counting(1, 1);  // starts with a one-run pause
  ASSERT_EQ(h.world.slots[1].phase, 2);
  // Twelve rise runs: 16 up and 12 to the right, ending with the falling picture 0x34.
  const auto rise = h.run_counting(12, 1);
  EXPECT_EQ(rise.back().y, 144);
  EXPECT_EQ(rise.back().x, 212);
  EXPECT_EQ(rise.back().sprite, 0x34);
  std::vector<test::SlotRecord> fall;
  // Falls until it leaves phase 2; a target 30 right makes it shuffle in phase 4.
  for (int i = 0; i < 40 && h.world.slots[1].phase == 2; ++i) fall.push_back(h.run_counting(1, 1).back());
  EXPECT_EQ(fall.back().y, 160);
  EXPECT_EQ(fall.back().phase, 4) << "shuffles on the player's side";
  // One landing facing the player, and the pause byte holds the 8-run landing pause.
  EXPECT_EQ(h.world.slots[1].byte(25), 1);
  EXPECT_EQ(h.world.slots[1].byte(28), 8);
}

TEST(DoubleHopper, MovesSidewaysEveryRunAndVerticallyOnEvenRunsOnly) {
  ObjectHarness h = hoppers();
  h.slot(1, active_object(200, 140, kDoubleHopper));
  h.world.scan.target_x = 100;
  h.run_counting(1, 1);
  ASSERT_EQ(h.world.slots[1].phase, 1);
  // The first run after set-up is odd, so y holds while x steps.
  const auto hop = h.run_counting(4, 1);
  EXPECT_EQ(hop[0].x, 199);
  EXPECT_EQ(hop[0].y, 140) << "odd run: no vertical step";
  EXPECT_EQ(hop[3].x, 196);
  // With the 4 runs above, 60 runs: 15 even runs up, a turn, 15 down.
  const auto first_hop = h.run_counting(56, 1);
  EXPECT_EQ(first_hop.back().y, 140) << "24 up and 24 down";
  EXPECT_EQ(first_hop.back().x, 200) << "30 one way and 30 back";
}

TEST(DoubleHopper, StandsAfterTwoHopsAndReleasesAChild) {
  ObjectHarness h = hoppers();
  h.slot(1, active_object(200, 140, kDoubleHopper));
  h.world.scan.target_x = 300;
  h.run_counting(1, 1);
  // Two 60-run hops bring it to phase 3 with heading 2 saved.
  h.run_counting(120, 1);
  ASSERT_EQ(h.world.slots[1].phase, 3);
  EXPECT_EQ(h.world.slots[1].byte(31), 2);
  ObjectSlot standing = h.world.slots[1];
  // Sprite 111 with frame 0 makes the next run reach 112 and release.
  standing.sprite = 111;
  h.slot(1, standing);
  h.world.clock.frame_count = 0;
  h.run_behaviour(1, 1);
  EXPECT_EQ(h.world.slots[1].sprite, 108);
  EXPECT_EQ(h.world.slots[1].phase, 4);
  // The child appears in slot 0, parked with the release anim and sprite.
  const ObjectSlot& child = h.world.slots[0];
  EXPECT_EQ(child.state, kSlotParked);
  EXPECT_EQ(child.anim, 0x59);
  EXPECT_EQ(child.sprite, 0x70);
  // Eight runs after release it hops again with two hops left.
  h.run_behaviour(8, 1);
  EXPECT_EQ(h.world.slots[1].phase, 2) << "hops on the way it went";
  EXPECT_EQ(h.world.slots[1].byte(25), 2);
}

TEST(ThrownHopper, RisesSixteenLandsAndVanishesSixteenRunsLater) {
  ObjectHarness h = hoppers();
  // Placed from a record at y 176; the set-up run lifts it to 160.
  h.record_object(1, 200, 176, kThrownHopper);
  h.world.scan.target_x = 300;
  const auto start = h.run_behaviour(1, 1);
  EXPECT_EQ(start[0].y, 160);
  const auto rise = h.run_behaviour(12, 1);
  EXPECT_EQ(rise.back().y, 144);
  EXPECT_EQ(rise.back().x, 212);
  std::vector<test::SlotRecord> fall;
  for (int i = 0; i < 40 && h.world.slots[1].phase != 3; ++i) fall.push_back(h.run_behaviour(1, 1).back());
  EXPECT_EQ(fall.back().sprite, 113);
  EXPECT_EQ(fall.back().y, 160);
  // Landing sets a 16-run timer: after 15 runs it is still active, and the 16th despawns it.
  h.run_behaviour(15, 1);
  EXPECT_EQ(h.world.slots[1].state, kSlotActive);
  h.run_behaviour(1, 1);
  EXPECT_EQ(h.world.slots[1].state, kSlotEmpty);
  EXPECT_EQ(h.world.spawned[0], 1) << "its record stays used";
}

}  // namespace
}  // namespace orv2::objects::enemies
