/*
 * Runs the falling and sliding platforms through the object harness with the player at (0x50,
 * 0x40), so each carry reads as an offset from there. The tests check the fall delay, the fall
 * itself, the sliding swing, and the carry with its camera nudge.
 */
#include "core/objects/platforms/falling_and_sliding.hpp"

#include <gtest/gtest.h>

#include "core/objects/slot_bytes.hpp"
#include "tests/support/object_harness.hpp"

namespace orv2::objects::platforms {
namespace {

using test::active_object;
using test::ObjectHarness;

// These are the positions of the two behaviours in the key list handed to keys() below.
enum : std::uint8_t { kFalling, kSliding };

ObjectHarness platforms() {
  ObjectHarness h;
  h.keys({0x58DD1, 0x58C6A});
  h.world.snapshot.player_x = 0x50;
  h.world.snapshot.player_y = 0x40;
  return h;
}

TEST(FallingPlatform, StartsOnItsTwentyEighthRunAndKeepsFalling) {
  ObjectHarness h = platforms();
  for (std::size_t col = 0; col < 32; ++col) h.cell(col, 14, 0x10);  // ground at y 224
  h.slot(0, active_object(100, 96, kFalling));
  h.run_behaviour(2, 0);
  EXPECT_EQ(h.world.slots[0].flags, 0x20);
  EXPECT_EQ(h.world.slots[0].phase, 2);
  // Hit bit 3 (0x08) is the stood-on bit; one run with it set starts the delay of 28.
  h.world.slots[0].hit = 0x08;
  h.run_behaviour(1, 0);
  h.world.slots[0].hit = 0;  // the player steps off at once
  // Over these 27 runs the delay counts 28 down to 1, returning each time, so the step index in
  // byte 16 stays 0.
  for (int run = 1; run <= 27; ++run) {
    h.run_behaviour(1, 0);
    ASSERT_EQ(h.world.slots[0].byte(16), 0) << "run " << run;
  }
  // With the delay at 1, this run carries on to the drop, and the step index advances to 1.
  h.run_behaviour(1, 0);
  EXPECT_EQ(h.world.slots[0].byte(16), 1) << "the 28th run falls";
  int runs = 0;
  while (h.world.slots[0].state != kSlotEmpty) {
    h.run_behaviour(1, 0);
    ASSERT_LT(++runs, 100);
  }
  // The player stepped off before the fall, so no run set carry_y.
  EXPECT_FALSE(h.world.mailbox.carry_y.present);
}

TEST(FallingPlatform, CarriesThePlayerDownWhileStoodOn) {
  ObjectHarness h = platforms();
  ObjectSlot s = active_object(100, 96, kFalling);
  s.phase = 1;
  s.byte(16) = 12;  // a fall step of 2
  s.hit = 0x08;
  h.slot(0, s);
  h.run_behaviour(1, 0);
  EXPECT_EQ(h.world.slots[0].y(), 98);
  ASSERT_TRUE(h.world.mailbox.carry_y.present);
  // 0x40 + 2, because the first carry starts from the player's y.
  EXPECT_EQ(h.world.mailbox.carry_y.value, 0x42);
  h.run_behaviour(1, 0);  // an existing carry moves on from where it is
  // The step at index 13 is 3, so the carry becomes 0x42 + 3.
  EXPECT_EQ(h.world.mailbox.carry_y.value, 0x45);
}

TEST(SlidingPlatform, SwingsThirtySixEachSideFirstTowardThePlayer) {
  struct Case {
    std::uint16_t target_x;
    std::uint16_t first_end, second_end;
  };
  const Case cases[] = {{300, 136, 64}, {0, 64, 136}};
  for (const Case& c : cases) {
    ObjectHarness h = platforms();
    h.slot(0, active_object(100, 96, kSliding));
    h.world.scan.target_x = c.target_x;
    // The first run only sets the platform up, heading right when target_x (300) lies right of x
    // 100 and left when it is 0.
    h.run_behaviour(1, 0);
    const auto first = h.run_behaviour(36, 0);
    EXPECT_EQ(first.back().x, c.first_end);
    const auto second = h.run_behaviour(72, 0);
    // Each full leg covers twice the 36-pixel half leg: 136 - 72 = 64.
    EXPECT_EQ(second.back().x, c.second_end);
    const auto third = h.run_behaviour(72, 0);
    EXPECT_EQ(third.back().x, c.first_end);
  }
}

TEST(SlidingPlatform, CarriesThePlayerAndNudgesTheCamera) {
  struct Case {
    std::uint8_t phase, speed;
    int dx;
    std::uint8_t nudge_right, nudge_left;
  };
  // At speed 0x80 both directions nudge the camera; 0x7F stops a rightward nudge and 0x81 stops a
  // leftward one.
  const Case cases[] = {{2, 0x80, 1, 1, 0}, {2, 0x7F, 1, 0, 0}, {1, 0x80, -1, 0, 1}, {1, 0x81, -1, 0, 0}};
  for (const Case& c : cases) {
    ObjectHarness h = platforms();
    ObjectSlot s = active_object(100, 96, kSliding);
    s.phase = c.phase;
    s.byte(24) = 36;
    s.hit = 0x08;
    h.slot(0, s);
    h.world.snapshot.speed = c.speed;
    h.run_behaviour(1, 0);
    EXPECT_EQ(h.world.slots[0].x(), 100 + c.dx);
    EXPECT_EQ(h.world.mailbox.carry_x.value, 0x50 + c.dx);
    EXPECT_EQ(h.world.view.camera_nudge_right, c.nudge_right) << int(c.speed);
    EXPECT_EQ(h.world.view.camera_nudge_left, c.nudge_left) << int(c.speed);
  }
}

}  // namespace
}  // namespace orv2::objects::platforms
