/*
 * Drives the sleeper, flashing walker and ambusher through an ObjectHarness with solid ground at y
 * 160. The tests check the distance boundaries, the carry of a player standing on the sleeper, the
 * stare-and-pause timing, and the ambusher's creep, rush and parking.
 */
#include "core/objects/enemies/sleepers_and_hiders.hpp"

#include <gtest/gtest.h>

#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;

constexpr std::uint8_t kSolid = 0x10;
// Anim numbers, in the same order as the three keys given to the harness.
enum : std::uint8_t { kSleeper, kFlashingWalker, kAmbusher };

ObjectHarness sleepers() {
  ObjectHarness h;
  h.keys({0x589A6, 0x58A6F, 0x5A9E8});
  for (std::size_t col = 0; col < 32; ++col) h.cell(col, 10, kSolid);  // ground at y 160
  return h;
}

TEST(Sleeper, StirsOnlyWhenThePlayerIsWithin63Pixels) {
  struct Case {
    std::uint16_t target_x;
    std::uint8_t phase;
  };
  // At 263 and 137 the player is exactly 63 pixels away; at 264 and 136 it is 64 away.
  const Case cases[] = {{263, 5}, {264, 0}, {137, 5}, {136, 0}};
  for (const Case& c : cases) {
    ObjectHarness h = sleepers();
    h.slot(1, active_object(200, 160, kSleeper));
    h.world.scan.target_x = c.target_x;
    const auto run = h.run_behaviour(1, 1);
    EXPECT_EQ(run[0].phase, c.phase) << c.target_x;
    EXPECT_EQ(run[0].flags, 0x20) << c.target_x << ": a platform while asleep";
  }
}

// The high byte of x 0x0A40 is 0x0A. Sprite 0x3D steps to the awake picture 0x3E, and a player on
// the sleeper is lifted by 0x0A from the carry if one is set, else from player_y.
TEST(Sleeper, WakingLiftsAPlayerStandingOnItByTheHighByteOfItsX) {
  struct Case {
    const char* name;
    std::uint8_t hit;
    std::optional<std::uint16_t> carry_before;
    std::optional<std::uint16_t> carry_after;
  };
  const Case cases[] = {
      {"standing on it", 0x08, std::nullopt, 0x120 - 0x0A},
      {"already carried", 0x08, 0x118, 0x118 - 0x0A},
      {"not on it", 0x00, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    ObjectHarness h = sleepers();
    ObjectSlot s = active_object(0x0A40, 160, kSleeper);
    s.phase = 6;
    s.sprite = 0x3D;
    s.hit = c.hit;
    h.slot(1, s);
    h.world.snapshot.player_y = 0x120;
    if (c.carry_before) h.world.mailbox.carry_y.set(*c.carry_before);
    h.run_behaviour(1, 1);
    EXPECT_EQ(h.world.slots[1].flags, 0x4D) << c.name;
    EXPECT_EQ(h.world.mailbox.carry_y.take(), c.carry_after) << c.name;
  }
}

TEST(Sleeper, ThumpsAgainstAWallWithoutTurning) {
  ObjectHarness h = sleepers();
  // The wall sits in the row above the ground and reaches the left probe of a sleeper stepping
  // from 203 to 202.
  h.cell(11, 9, kSolid);  // x 176..191
  ObjectSlot s = active_object(203, 160, kSleeper);
  s.phase = 1;
  h.slot(1, s);
  const auto run = h.run_behaviour(1, 1);
  EXPECT_EQ(run[0].x, 202);
  EXPECT_EQ(run[0].phase, 1);
  EXPECT_EQ(h.world.requests.sfx_request_3, 1);
}

TEST(FlashingWalker, StaresWheneverTheDividerIsAMultipleOf64OnAnEvenRun) {
  struct Case {
    std::uint8_t divider;
    std::uint8_t frame_count;
    std::uint8_t phase;
    std::uint16_t x;
  };
  // Divider 0x40 or 0x00 is a multiple of 64 and stares when frame_count is even. Divider 0x41
  // steps left to 199. An odd frame_count leaves it unchanged.
  const Case cases[] = {
      {0x40, 0, 4, 200},  // stares, facing the player on the right
      {0x00, 2, 4, 200},
      {0x41, 0, 1, 199},  // walks on
      {0x40, 1, 1, 200},  // odd run: neither
  };
  for (const Case& c : cases) {
    ObjectHarness h = sleepers();
    ObjectSlot s = active_object(200, 160, kFlashingWalker);
    s.phase = 1;
    h.slot(1, s);
    h.world.scan.target_x = 300;
    h.world.frame_inputs.divider = c.divider;
    h.world.clock.frame_count = c.frame_count;
    const auto run = h.run_behaviour(1, 1);
    EXPECT_EQ(run[0].phase, c.phase) << int(c.divider) << "/" << int(c.frame_count);
    EXPECT_EQ(run[0].x, c.x) << int(c.divider) << "/" << int(c.frame_count);
  }
}

TEST(FlashingWalker, StaresFortyEvenRunsThenPausesBeforeWalking) {
  ObjectHarness h = sleepers();
  h.slot(1, active_object(200, 160, kFlashingWalker));
  h.world.scan.target_x = 100;
  h.world.frame_inputs.divider = 1;
  // With the player at 100 on its left, the first run stares in phase 3.
  h.run_counting(1, 1);
  ASSERT_EQ(h.world.slots[1].phase, 3);
  EXPECT_EQ(h.world.slots[1].sprite, 0x44);
  const auto stare = h.run_counting(80, 1);
  EXPECT_EQ(stare.back().phase, 1);
  EXPECT_EQ(h.world.slots[1].byte(28), 36);
  // A pause of 36 holds x at 200 until its last run, which steps to 199.
  const auto pause = h.run_counting(36, 1);
  EXPECT_EQ(pause[34].x, 200);
  EXPECT_EQ(pause.back().x, 199) << "the run that ends the pause steps on an even count";
  EXPECT_EQ(pause.back().sprite, 0x40 + 1) << "walks from its first picture";
  EXPECT_EQ(pause.back().flags, 0x4C);
}

TEST(Ambusher, NeverLeavesCoverWhileThePlayerStaysWithin39Pixels) {
  struct Case {
    const char* name;
    bool wide;
    std::uint16_t target_x;
    bool waits;
  };
  // On the console view, 239 and 161 are 39 pixels from x 200, and 240 and 160 are 40 away.
  const Case cases[] = {
      {"console view, 39 right", false, 239, true}, {"console view, 40 right", false, 240, false},
      {"console view, 39 left", false, 161, true},  {"console view, 40 left", false, 160, false},
      {"wide view, 39 left", true, 161, true},      {"wide view, 296 right", true, 496, false},
  };
  for (const Case& c : cases) {
    ObjectHarness h = sleepers();
    h.slot(1, active_object(200, 158, kAmbusher));
    // A non-zero view margin is how the test selects the wide view.
    if (c.wide) h.world.view.view_margin_x = 40;
    h.world.scan.target_x = c.target_x;
    h.run_behaviour(1, 1);
    EXPECT_EQ(h.world.slots[1].flip_a, 0x80) << c.name << ": behind the scenery";
    const auto run = h.run_behaviour(100, 1);
    EXPECT_EQ(run.back().phase == 5, c.waits) << c.name;
  }
}

TEST(Ambusher, CreepsOutThenRushesOffAndIsParkedAtItsOriginOutsideTheView) {
  ObjectHarness h = sleepers();
  h.record_object(1, 300, 158, kAmbusher);
  h.world.view.view_margin_x = 40;  // leaves at x >= 0x100 + 40 + 96
  h.world.scan.target_x = 400;
  // The player at 400 is to the right, and the second run moves it to phase 2.
  h.run_behaviour(2, 1);
  ASSERT_EQ(h.world.slots[1].phase, 2);
  // The first 24 runs only count the timer down; the next 24 creep from 300 to 324.
  const auto creep = h.run_behaviour(48, 1);
  EXPECT_EQ(creep[23].x, 300) << "waits 24 runs";
  EXPECT_EQ(creep.back().x, 324);
  EXPECT_EQ(creep.back().phase, 4);
  EXPECT_EQ(h.world.slots[1].flip_a, 0);
  EXPECT_EQ(h.world.requests.sfx_request_2, 16);
  const auto rush = h.run_behaviour(23, 1);
  // Rushing 3 pixels per run, it is at 390 after 22 runs and at 393 on the 23rd, past 256 + 40 +
  // 96 = 392, where it is parked back at 300.
  EXPECT_EQ(rush[21].x, 390);
  EXPECT_EQ(rush[21].state, kSlotActive);
  EXPECT_EQ(rush[22].state, kSlotParked);
  EXPECT_EQ(rush[22].x, 300);
  EXPECT_TRUE(h.world.unported_keys.empty());
}

}  // namespace
}  // namespace orv2::objects::enemies
