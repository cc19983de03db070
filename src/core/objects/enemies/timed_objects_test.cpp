/*
 * Runs the two timed behaviours from a spawn record in slot 1 and checks the exact run on which
 * each acts. run_behaviour's result is indexed by run, and index 0 is the set-up run. In both
 * cases the spawn record stays marked as used after the slot is removed.
 */
#include "core/objects/enemies/timed_objects.hpp"

#include <gtest/gtest.h>

#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;

enum : std::uint8_t { kVanish, kBefore, kTurnBack };

ObjectHarness timed() {
  ObjectHarness h;
  h.keys({0x582A9, 0x58100, 0x5AC01});
  return h;
}

TEST(CountedVanish, GoesAfterThirtyTwoRunsCountingADefeat) {
  ObjectHarness h = timed();
  h.record_object(1, 200, 150, kVanish);
  // The defeat count must rise by exactly one, from 0x41 to 0x42.
  h.world.defeat_count = 0x41;
  const auto run = h.run_behaviour(33, 1);
  EXPECT_EQ(run[0].flags, 0);
  // Run 0 sets up and 31 countdown runs follow, so the slot is still active at index 31 and gone
  // at 32.
  EXPECT_EQ(run[31].state, kSlotActive);
  EXPECT_EQ(run[32].state, kSlotEmpty);
  EXPECT_EQ(h.world.defeat_count, 0x42);
  EXPECT_EQ(h.world.spawned[0], 1) << "its record stays used";
}

TEST(TimedTurnBack, TurnsBackIntoThePreviousAnimationOrGoesInEasyMode) {
  struct Case {
    const char* name;
    std::uint8_t easy_mode;
    std::uint8_t camera_hold;
    std::uint8_t hold_after;
  };
  const Case cases[] = {
      {"normal", 0, 3, 3},
      {"easy mode", 1, 3, 2},
      {"easy mode, hold already 0", 1, 0, 0},
  };
  for (const Case& c : cases) {
    ObjectHarness h = timed();
    h.record_object(1, 200, 150, kTurnBack);
    h.world.setup.easy_mode = c.easy_mode;
    h.world.view.camera_hold = c.camera_hold;
    ObjectSlot s = h.world.slots[1];
    s.byte(31) = 2;  // the phase to go back to
    h.slot(1, s);
    // 57 runs are the set-up run plus the 56 runs the timer counts down; index 55 still shows the
    // timed anim.
    const auto run = h.run_behaviour(57, 1);
    EXPECT_EQ(run[55].anim, kTurnBack) << c.name;
    // camera_hold drops by one only in easy mode, and a hold of 0 stays at 0 instead of wrapping.
    EXPECT_EQ(h.world.view.camera_hold, c.hold_after) << c.name;
    if (c.easy_mode) {
      EXPECT_EQ(run[56].state, kSlotEmpty) << c.name;
      EXPECT_EQ(h.world.spawned[0], 1) << c.name << ": its record stays used";
      continue;
    }
    const ObjectSlot& back = h.world.slots[1];
    EXPECT_EQ(back.anim, kBefore) << c.name;
    EXPECT_EQ(back.sprite, kBefore) << c.name << ": the previous animation's picture";
    EXPECT_EQ(back.phase, 2) << c.name;
    EXPECT_EQ(back.flags, 0x49) << c.name;
    EXPECT_EQ(back.byte(28), 0) << c.name << ": counters cleared";
  }
}

}  // namespace
}  // namespace orv2::objects::enemies
