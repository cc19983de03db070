/*
 * Runs the flying platform between two walls to check where it turns and how far it bobs. It also
 * checks the carry and the leftward camera nudge at a speed byte of 0x80.
 */
#include "core/objects/platforms/flying.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "tests/support/object_harness.hpp"

namespace orv2::objects::platforms {
namespace {

using test::active_object;
using test::ObjectHarness;

ObjectHarness flying() {
  ObjectHarness h;
  h.keys({0x5A545});
  h.world.snapshot.player_x = 0x50;
  h.world.snapshot.player_y = 0x40;
  return h;
}

TEST(FlyingPlatform, TurnsAtBothWallsAndBobsUpEightDownTen) {
  ObjectHarness h = flying();
  // With 16-pixel cells, columns 5 and 9 cover x 80..95 and 144..159, which leaves 96..143 open.
  for (std::size_t row = 0; row < 9; ++row) {  // walls
    h.cell(5, row, 0x10);
    h.cell(9, row, 0x10);
  }
  h.world.scan.target_x = 300;
  h.slot(0, active_object(120, 100, 0));
  h.run_counting(1, 0);
  ASSERT_EQ(h.world.slots[0].phase, 2);
  EXPECT_EQ(h.world.pending.spawn_anim, 0) << "its companion was spawned and the request cleared";
  std::vector<int> turns, heights;
  h.world.clock.frame_count = 0;
  for (int even = 0; even < 120; ++even) {
    const std::uint8_t phase = h.world.slots[0].phase;
    const int y = h.world.slots[0].y();
    h.run_counting(2, 0);
    if (h.world.slots[0].phase != phase) {
      EXPECT_EQ(h.world.slots[0].y(), y) << "a turn does not move";
      turns.push_back(h.world.slots[0].x());
    }
    // Byte 16 back at 0 marks the end of half a bob cycle, and the height is sampled there.
    if (h.world.slots[0].byte(16) == 0) heights.push_back(h.world.slots[0].y());
  }
  ASSERT_GE(turns.size(), 4u);
  EXPECT_EQ(turns[2], turns[0]);
  EXPECT_EQ(turns[3], turns[1]);
  // The walls stand 48 pixels apart (x 96..143 is open); it turns when a point 11 pixels
  // ahead of it lies in a wall.
  EXPECT_EQ(turns[0], 144 - 11);
  EXPECT_EQ(turns[1], 95 + 11);
  ASSERT_GE(heights.size(), 4u);
  EXPECT_EQ(heights[0], 100 - 8);
  // From the start height of 100 it rises 8, then sinks 10.
  EXPECT_EQ(heights[1], 100 - 8 + 10);
  EXPECT_EQ(heights[3] - heights[1], 2) << "it sinks 2 pixels per bob cycle";
}

TEST(FlyingPlatform, CarriesAndNudgesLeftAtASpeedByteOf0x80) {
  ObjectHarness h = flying();
  ObjectSlot s = active_object(120, 100, 0);
  s.phase = 1;
  s.hit = 0x08;
  // Byte 24 set to 1 picks the sinking table.
  s.byte(24) = 1;
  s.byte(16) = 5;  // a sinking step of 2
  h.slot(0, s);
  h.world.snapshot.speed = 0x80;
  h.run_behaviour(1, 0);
  // Phase 1 flies left, so x gives 0x50 - 1, and the sinking step of 2 gives 0x40 + 2.
  EXPECT_EQ(h.world.mailbox.carry_x.value, 0x4F);
  EXPECT_EQ(h.world.view.camera_nudge_left, 1);
  EXPECT_EQ(h.world.mailbox.carry_y.value, 0x42);
}

}  // namespace
}  // namespace orv2::objects::platforms
