/*
 * Tests the weight-triggered platforms with ObjectHarness. Each test places a platform, sets hit
 * to 0x08 to put the player on it or to 0 to take the player off, and counts runs. They check the
 * travel per run, the 16-run return delay, respawn at the bottom, the trap's timing at both
 * difficulty settings and the crumbling picture sequence. The player starts at (0x50, 0x40), so
 * carry values show the pixels carried.
 */
#include "core/objects/platforms/weight.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "tests/support/object_harness.hpp"

namespace orv2::objects::platforms {
namespace {

using test::active_object;
using test::ObjectHarness;

// Animation numbers, in the same order as the six keys that weighed() registers.
enum : std::uint8_t { kSinking, kRisingLift, kTallLift, kRaft, kTrap64, kCrumbling };

ObjectHarness weighed() {
  ObjectHarness h;
  h.keys({0x5A258, 0x58E12, 0x591A3, 0x5A683, 0x5AAB9, 0x5AC7D});
  h.world.snapshot.player_x = 0x50;
  h.world.snapshot.player_y = 0x40;
  return h;
}

TEST(SinkingPlatform, SinksWhileStoodOnWaitsSixteenRunsThenRises) {
  ObjectHarness h = weighed();
  h.record_object(0, 100, 96, kSinking);
  h.world.slots[0].hit = 0x08;
  h.run_counting(1, 0);  // boarded
  h.run_counting(20, 0);
  // 20 runs hold 10 even runs: 96 + 10 = 106, and the carry moved the player the same 10 pixels.
  EXPECT_EQ(h.world.slots[0].y(), 106) << "one pixel per even run";
  EXPECT_EQ(h.world.mailbox.carry_y.value, 0x40 + 10);

  h.world.slots[0].hit = 0;
  // The leaving run sets the 16-run delay.
  h.run_counting(1, 0);
  EXPECT_EQ(h.world.slots[0].byte(28), 16);
  h.run_counting(5, 0);
  // Back on during the delay: sinking again, delay cleared, depth kept.
  h.world.slots[0].hit = 0x08;
  h.run_counting(1, 0);
  EXPECT_EQ(h.world.slots[0].phase, 1);
  EXPECT_EQ(h.world.slots[0].byte(28), 0);
  EXPECT_EQ(h.world.slots[0].y(), 106);

  h.world.slots[0].hit = 0;
  h.run_counting(1, 0);
  // The leaving run and 15 more leave the delay at 1, still without moving.
  h.run_counting(15, 0);
  EXPECT_EQ(h.world.slots[0].y(), 106) << "still waiting";
  // Three runs rise three pixels: 106 - 3.
  h.run_counting(3, 0);
  EXPECT_EQ(h.world.slots[0].y(), 103) << "rises one pixel per run";
  // Rising stops once the 10 sunk pixels are recovered.
  h.run_counting(20, 0);
  EXPECT_EQ(h.world.slots[0].y(), 96) << "stops at its starting height";
}

TEST(SinkingPlatform, AtTheBottomGoesBackToItsOrigin) {
  ObjectHarness h = weighed();
  h.record_object(0, 100, 96, kSinking);
  h.world.slots[0].hit = 0x08;
  h.run_counting(1, 0);
  // 48 runs, 24 of them even, use all 24 pixels of travel: 96 + 24 = 120.
  h.run_counting(48, 0);
  EXPECT_EQ(h.world.slots[0].y(), 120);
  EXPECT_EQ(h.world.slots[0].state, kSlotActive);
  h.run_counting(2, 0);  // the next even run finds no depth left
  // respawn_from_link parks the slot back at its spawn height, and no unported key is noted.
  EXPECT_EQ(h.world.slots[0].state, kSlotParked);
  EXPECT_EQ(h.world.slots[0].y(), 96);
  EXPECT_TRUE(h.world.unported_keys.empty());
}

TEST(Lifts, CarryOnlyOnRunsTheyMoveAndSinkBackAfterTheDelay) {
  struct Case {
    std::uint8_t anim;
    int rise;
  };
  // The lifts move every run, so rise + 10 runs end with 10 runs held at the top.
  for (const Case c : {Case{kRisingLift, 64}, Case{kTallLift, 96}}) {
    ObjectHarness h = weighed();
    h.slot(0, active_object(100, 200, c.anim));
    h.world.slots[0].hit = 0x08;
    h.run_counting(2, 0);  // start-up and boarding
    h.run_counting(c.rise + 10, 0);
    EXPECT_EQ(h.world.slots[0].y(), 200 - c.rise) << int(c.anim);
    EXPECT_EQ(h.world.mailbox.carry_y.value, static_cast<std::uint16_t>(0x40 - c.rise))
        << "no carry once at the top";
    h.world.slots[0].hit = 0;
    // The leaving run plus 15 delay runs: the lift is still at the top.
    h.run_counting(16, 0);
    EXPECT_EQ(h.world.slots[0].y(), 200 - c.rise) << int(c.anim);
    h.run_counting(c.rise + 10, 0);
    EXPECT_EQ(h.world.slots[0].y(), 200) << int(c.anim);
  }
}

TEST(DriftingRaft, DriftsOneHundredTwelvePixelsThenStopsCarrying) {
  ObjectHarness h = weighed();
  ObjectSlot s = active_object(100, 96, kRaft);
  s.sprite = 188;
  s.hit = 0x08;
  h.slot(0, s);
  // Start-up into phase 4, then boarding into phase 1.
  h.run_counting(2, 0);
  // Pictures 189, then 190, which starts the drift.
  h.run_counting(2, 0);
  EXPECT_EQ(h.world.slots[0].phase, 2);
  int runs = 0;
  while (h.world.slots[0].phase == 2) {
    h.run_counting(1, 0);
    // Bounds the loop in case the drift never ends.
    ASSERT_LT(++runs, 400);
  }
  // 100 + 112.
  EXPECT_EQ(h.world.slots[0].x(), 212);
  EXPECT_EQ(h.world.mailbox.carry_x.value, 0x50 + 112) << "the last step is carried too";
  // During the 32-run wait, flags keep the value set at start-up.
  h.run_counting(32, 0);
  EXPECT_EQ(h.world.slots[0].flags, 0x20);
  // The first run after the wait takes the picture down to 189 and clears flags.
  h.run_counting(1, 0);
  EXPECT_EQ(h.world.slots[0].flags, 0);
  EXPECT_EQ(h.world.slots[0].sprite, 189);
  h.run_counting(5, 0);
  EXPECT_EQ(h.world.slots[0].sprite, 188);
}

TEST(TrapPlatform, GivesWaySpringsAndStampsFasterOutsideEasyMode) {
  struct Case {
    std::uint8_t easy;
    int runs_per_leg;
  };
  for (const Case c : {Case{0, 12}, Case{1, 24}}) {
    ObjectHarness h = weighed();
    h.world.setup.easy_mode = c.easy;
    h.slot(0, active_object(100, 160, kTrap64));
    h.world.slots[0].hit = 0x08;
    // Start-up, then boarding, which drops the trap 8 pixels to 168 with the giving-way picture.
    h.run_behaviour(2, 0);
    EXPECT_EQ(h.world.slots[0].y(), 168);
    EXPECT_EQ(h.world.slots[0].sprite, 0xDD);
    // Three runs while timer counts 4 down to 1.
    h.run_behaviour(3, 0);
    EXPECT_EQ(h.world.slots[0].phase, 4);
    h.run_behaviour(1, 0);
    // Sprung: 64 left of 100 and 64 above 168.
    EXPECT_EQ(h.world.slots[0].x(), 36);
    EXPECT_EQ(h.world.slots[0].y(), 104);
    EXPECT_EQ(h.world.slots[0].flags, 0x48);
    EXPECT_EQ(h.world.slots[0].flip_a, 0x80);
    // A 48-pixel leg takes 12 runs at 4 pixels per run, or 24 at 2 in easy mode; the landing sound
    // comes on the last run.
    h.run_behaviour(c.runs_per_leg - 1, 0);
    EXPECT_EQ(h.world.requests.sfx_request_2, 0);
    h.run_behaviour(1, 0);
    // 104 + 48 = 152.
    EXPECT_EQ(h.world.slots[0].y(), 152);
    EXPECT_EQ(h.world.requests.sfx_request_2, 10) << "the stamp lands";
    h.run_behaviour(c.runs_per_leg, 0);
    EXPECT_EQ(h.world.slots[0].y(), 104);
  }
}

TEST(CrumblingPlatform, CrumblesThroughItsPicturesAndIsRemoved) {
  struct Case {
    std::uint8_t easy, start, cracks;
  };
  for (const Case c : {Case{0, 204, 206}, Case{1, 224, 226}}) {
    ObjectHarness h = weighed();
    h.world.setup.easy_mode = c.easy;
    ObjectSlot s = active_object(100, 96, kCrumbling);
    s.sprite = 204;
    h.slot(0, s);
    // Picture 204 and an odd frame count for start-up; easy mode replaces the picture with 224.
    h.world.clock.frame_count = 1;
    h.run_behaviour(1, 0);
    EXPECT_EQ(h.world.slots[0].sprite, c.start);
    h.world.slots[0].hit = 0x08;
    h.run_behaviour(1, 0);  // an odd run: boarded without a picture change
    std::vector<std::uint8_t> pictures;
    for (int eighth = 0; eighth < 4 && h.world.slots[0].state != kSlotEmpty; ++eighth) {
      // Multiples of 8 make every run an eighth run, so each run advances one picture.
      h.world.clock.frame_count = static_cast<std::uint8_t>(8 * eighth);
      h.run_behaviour(1, 0);
      if (h.world.slots[0].state == kSlotEmpty) break;  // removed on the picture after the last
      pictures.push_back(h.world.slots[0].sprite);
      if (pictures.back() == c.cracks) {
        EXPECT_EQ(h.world.requests.sfx_request_3, 1);
      }
    }
    // Three pictures and then removal on the fourth run: start + 1, the picture that comes with
    // the crack sound, and the one after it.
    const std::vector<std::uint8_t> expected = {std::uint8_t(c.start + 1), c.cracks,
                                                std::uint8_t(c.cracks + 1)};
    EXPECT_EQ(pictures, expected) << int(c.easy);
    EXPECT_EQ(h.world.slots[0].state, kSlotEmpty);
  }
}

}  // namespace
}  // namespace orv2::objects::platforms
