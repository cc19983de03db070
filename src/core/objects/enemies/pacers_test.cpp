/*
 * Checks the pacer family and the eased swings through ObjectHarness. pacers() registers one key
 * per anim in the order of the enum, and each test places its object in slot 0 at x 200, y 96.
 * Expectations are read from per-run SlotRecords or from the slot afterwards. The player position
 * is set through world.scan.target_x wherever a behaviour faces or waits for the player.
 */
#include "core/objects/enemies/pacers.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "core/objects/enemies/bobbing_pacer.hpp"
#include "core/objects/enemies/eased_swings.hpp"
#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;
using test::SlotRecord;

enum : std::uint8_t { kPacer, kBobbingPacer, kNearBobber, kWobblingHider, kPiston, kSwingY, kSwingX };

ObjectHarness pacers() {
  ObjectHarness h;
  h.keys({0x5A30E, 0x5A721, 0x5AA71, 0x5B1C8, 0x59EFF, 0x5B241, 0x5B28C});
  return h;
}

// The x at which each leg ended (where the direction changed), from a run's records.
std::vector<int> turning_points(int start, const std::vector<SlotRecord>& runs) {
  std::vector<int> out;
  int at = start, dir = 0;
  for (const SlotRecord& r : runs) {
    const int d = r.x > at ? 1 : r.x < at ? -1 : 0;
    if (d != 0 && dir != 0 && d != dir) out.push_back(at);
    if (d != 0) dir = d;
    at = r.x;
  }
  return out;
}

TEST(Pacer, FirstLegIsFiftySixStepsThenOneHundredTwelveWithoutPause) {
  ObjectHarness h = pacers();
  h.world.scan.target_x = 300;
  h.slot(0, active_object(200, 96, kPacer));
  // Steps come only on even runs, hence twice the step count. 56 + 112 + 112 reaches the third
  // turn, and 4 more steps make that reversal visible.
  const auto runs = h.run_counting(2 * (56 + 112 + 112 + 4), 0);
  // 56 right of 200 gives 256, 112 left gives 144, and 112 right gives 256 again.
  EXPECT_EQ(turning_points(200, runs), (std::vector<int>{256, 144, 256}));
  EXPECT_EQ(runs[0].x, 201) << "the first even run already moves";
}

TEST(BobbingPacer, ChangesPictureEveryRunButMovesOnEvenRunsOnly) {
  ObjectHarness h = pacers();
  h.world.scan.target_x = 100;
  ObjectSlot s = active_object(200, 96, kBobbingPacer);
  s.sprite = 0x30;
  h.slot(0, s);
  std::vector<int> sprites, xs, upside_down;
  for (int run = 0; run < 9; ++run) {
    const SlotRecord r = h.run_counting(1, 0).back();
    sprites.push_back(r.sprite);
    xs.push_back(r.x);
    upside_down.push_back((h.world.slots[0].flip_b & 0x40) != 0);
  }
  EXPECT_EQ(sprites, (std::vector<int>{0x31, 0x32, 0x31, 0x30, 0x31, 0x32, 0x31, 0x30, 0x31}));
  EXPECT_EQ(xs, (std::vector<int>{200, 200, 199, 199, 198, 198, 197, 197, 196}));
  EXPECT_EQ(upside_down, (std::vector<int>{0, 0, 1, 1, 1, 0, 0, 0, 0}));
}

TEST(NearBobber, StartsWhenThePlayerIsWithinThirtyOnePixels) {
  struct Case {
    int distance;
    bool starts;
  };
  // The cases sit just inside and just outside the ±31 window, with 100 as a far distance.
  const Case cases[] = {{31, true}, {-31, true}, {0, true}, {32, false}, {-32, false}, {100, false}};
  for (const Case c : cases) {
    ObjectHarness h = pacers();
    h.world.scan.target_x = static_cast<std::uint16_t>(200 + c.distance);
    h.slot(0, active_object(200, 96, kNearBobber));
    // The first run only parks it in phase 3; the second compares the distance.
    h.run_behaviour(2, 0);
    EXPECT_EQ(h.world.slots[0].phase == 1, c.starts) << c.distance;
  }
}

TEST(WobblingHider, IsHarmlessFromItsThirdWobbleUntilItWobblesAgain) {
  ObjectHarness h = pacers();
  ObjectSlot s = active_object(200, 96, kWobblingHider);
  s.sprite = 120;
  h.slot(0, s);
  // The first run starts wobbling and makes it a solid hazard.
  h.run_counting(1, 0);
  EXPECT_EQ(h.world.slots[0].flags, 0x4C);
  // Nine runs make three 3-pixel legs from y 96, going up, down and up. Only the ninth run clears
  // the flags and enters phase 2.
  const auto wobble = h.run_counting(9, 0);
  EXPECT_EQ(wobble[8].phase, 2);
  EXPECT_EQ(wobble[8].flags, 0);
  EXPECT_EQ(wobble[7].flags, 0x4C);
  std::vector<int> ys;
  for (const SlotRecord& r : wobble) ys.push_back(r.y);
  EXPECT_EQ(ys, (std::vector<int>{95, 94, 93, 94, 95, 96, 95, 94, 93}));
  int runs = 0;
  // Hiding covers counting the picture up, a 32-run wait and counting it back, all harmless. The
  // 200-run bound stops the loop if it never wobbles again.
  while (h.world.slots[0].phase != 1) {
    EXPECT_EQ(h.world.slots[0].flags, 0);
    h.run_counting(1, 0);
    ASSERT_LT(++runs, 200);
  }
  EXPECT_EQ(h.world.slots[0].flags, 0x4C);
  EXPECT_EQ(h.world.slots[0].sprite, 122);
}

TEST(ExtendingPiston, WaitsUntilThePlayerIsNearThenStepsEightPixelsEveryFourthRun) {
  struct Case {
    int distance;
    bool starts;
  };
  for (const Case c : {Case{47, true}, Case{-47, true}, Case{48, false}, Case{-48, false}}) {
    ObjectHarness h = pacers();
    h.world.scan.target_x = static_cast<std::uint16_t>(200 + c.distance);
    h.slot(0, active_object(200, 96, kPiston));
    // One run is enough because the phase-0 run also compares the distance.
    h.run_behaviour(1, 0);
    EXPECT_EQ(h.world.slots[0].phase == 1, c.starts) << c.distance;
  }
  ObjectHarness h = pacers();
  ObjectSlot s = active_object(200, 96, kPiston);
  s.phase = 1;
  s.sprite = 38;
  h.slot(0, s);
  std::vector<int> ys;
  // With phase 1 and picture 38 preset, each sample is taken after four runs.
  for (int fourth = 0; fourth < 14; ++fourth) {
    h.run_counting(4, 0);
    ys.push_back(h.world.slots[0].y());
  }
  // Out two steps, wait 8 fourth runs, back two steps, wait again.
  EXPECT_EQ(ys, (std::vector<int>{104, 112, 112, 112, 112, 112, 112, 112, 112, 112, 104, 96, 96, 96}));
}

TEST(EasedSwings, SlowToAStopThirtyTwoPixelsEitherSideOfTheSpawn) {
  for (const std::uint8_t anim : {kSwingY, kSwingX}) {
    ObjectHarness h = pacers();
    h.slot(0, active_object(200, 96, anim));
    // The first run is setup. Each 18-run block then ends at an extreme or at the spawn, and the
    // other axis must stay put.
    h.run_behaviour(1, 0);
    std::vector<int> ends;
    for (int half = 0; half < 4; ++half) {
      h.run_behaviour(18, 0);
      ends.push_back(anim == kSwingX ? h.world.slots[0].x() : h.world.slots[0].y());
    }
    const int spawn = anim == kSwingX ? 200 : 96;
    EXPECT_EQ(ends, (std::vector<int>{spawn - 32, spawn, spawn + 32, spawn})) << int(anim);
    EXPECT_EQ(anim == kSwingX ? h.world.slots[0].y() : h.world.slots[0].x(), anim == kSwingX ? 96 : 200);
  }
}

TEST(EasedSwings, NeverReportACorruptPhase) {
  ObjectHarness h = pacers();
  ObjectSlot s = active_object(200, 96, kSwingY);
  s.phase = 7;
  // Phase 7 and byte 16 at 40 are out of range, yet no key may be reported and the slot must stay
  // at its spawn y.
  s.byte(16) = 40;  // past both tables
  h.slot(0, s);
  h.run_behaviour(20, 0);
  EXPECT_TRUE(h.world.unported_keys.empty());
  EXPECT_EQ(h.world.slots[0].y(), 96);
}

}  // namespace
}  // namespace orv2::objects::enemies
