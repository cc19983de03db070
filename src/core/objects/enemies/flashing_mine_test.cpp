/*
 * Tests the mine's appearing countdown and the x bounds at which its slide ends, one behaviour run
 * at a time, on a slot recorded at (300, 150).
 */
#include "core/objects/enemies/flashing_mine.hpp"

#include <gtest/gtest.h>

#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;

enum : std::uint8_t { kLeftward, kRightward };

ObjectHarness mine(std::uint8_t anim) {
  ObjectHarness h;
  h.keys({0x5ACE4, 0x5AD2D});
  h.record_object(1, 300, 150, anim);
  return h;
}

TEST(FlashingMine, WhileAppearingMarksItsSlotOnSixRunsOfEveryEight) {
  ObjectHarness h = mine(kLeftward);
  // The first run only arms the timer. The loop then makes the 32 countdown runs, with countdown
  // equal to the timer before each run.
  h.run_behaviour(1, 1);
  std::vector<std::uint8_t> unmarked;
  for (int countdown = 32; countdown >= 1; --countdown) {
    // Clearing the mark before each run means the check sees only that run's mark.
    h.world.counts.slot_changed = 0;
    h.run_behaviour(1, 1);
    if (h.world.counts.slot_changed == 0) unmarked.push_back(static_cast<std::uint8_t>(countdown));
  }
  EXPECT_EQ(unmarked, (std::vector<std::uint8_t>{32, 25, 24, 17, 16, 9, 8, 1}));
  const ObjectSlot& s = h.world.slots[1];
  EXPECT_EQ(s.phase, 1);
  EXPECT_EQ(s.flags, 0x50);
  EXPECT_EQ(h.world.requests.sfx_request_3, 6);
}

TEST(FlashingMine, LeavesThePictureAtItsOwnBoundAndIsParkedAtItsOrigin) {
  struct Case {
    const char* name;
    std::uint8_t anim;
    bool wide;
    std::uint16_t x;
    std::uint8_t screen_x;
    bool leaves;
  };
  // Wide view: camera x 0x100, margin 40; left bound 0x100 - 128, right bound 0x100 + 128 or 136.
  const Case cases[] = {
      {"leftward, console, 175", kLeftward, false, 300, 175, false},
      {"leftward, console, 176", kLeftward, false, 300, 176, true},
      {"rightward, console, 183", kRightward, false, 300, 183, false},
      {"rightward, console, 184", kRightward, false, 300, 184, true},
      {"leftward, wide, right bound", kLeftward, true, 0x100 + 128, 0, true},
      {"rightward, wide, inside", kRightward, true, 0x100 + 135, 0, false},
      {"rightward, wide, right bound", kRightward, true, 0x100 + 136, 0, true},
      {"leftward, wide, left bound", kLeftward, true, 0x100 - 129, 0, true},
      {"leftward, wide, inside", kLeftward, true, 0x100 - 128, 0, false},
  };
  // Each bound is tested from both sides. On the console view, 175 stays and 176 leaves for the
  // leftward mine, and 183 stays and 184 leaves for the rightward one.
  for (const Case& c : cases) {
    ObjectHarness h = mine(c.anim);
    // The wide cases differ from the console ones only by this 40-pixel margin, which the bounds
    // in the comment above use.
    if (c.wide) h.world.view.view_margin_x = 40;
    ObjectSlot s = h.world.slots[1];
    // Phase 1 skips the countdown, so the single run below is a slide run.
    s.phase = 1;
    s.set_x(c.x);
    s.screen_x = c.screen_x;
    h.slot(1, s);
    const auto run = h.run_behaviour(1, 1);
    EXPECT_EQ(run[0].state, c.leaves ? kSlotParked : kSlotActive) << c.name;
    const int step = c.anim == kRightward ? 2 : -2;
    // A parked mine is back at its origin x of 300. A mine still active has moved two pixels, even
    // past the bound, because the bound is checked before the move.
    EXPECT_EQ(run[0].x, c.leaves ? 300 : c.x + step) << c.name;
    EXPECT_TRUE(h.world.unported_keys.empty()) << c.name;
  }
}

}  // namespace
}  // namespace orv2::objects::enemies
