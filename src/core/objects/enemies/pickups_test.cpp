/*
 * Checks the moving pickups through ObjectHarness, whose keys are listed in the order of the
 * enum's anim numbers. Each case runs the pickup in slot 1 and reads back the per-run records or
 * the slot itself.
 */
#include "core/objects/enemies/pickups.hpp"

#include <gtest/gtest.h>

#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;

enum : std::uint8_t { kStar, kRising, kEmerging, kFlashingEmerging, kPopup };

ObjectHarness pickups() {
  ObjectHarness h;
  h.keys({0x587A1, 0x58804, 0x58758, 0x58755, 0x586F5});
  return h;
}

TEST(FallingStar, StartsFiftySixAboveItsPlaceAndSinksOnePixelPerRunAsAPickup) {
  struct Case {
    const char* name;
    std::uint8_t vivid;
    std::uint8_t flash_bit;
  };
  const Case cases[] = {{"shades", 0, 0x10}, {"colour edition", 1, 0x08}};
  for (const Case& c : cases) {
    ObjectHarness h = pickups();
    h.world.setup.vivid = c.vivid;
    h.slot(1, active_object(200, 200, kStar));
    // Run 0 is the setup run, which lifts it 56 pixels (200 to 144) and sets its flags. Each later
    // run sinks one pixel, so run 10 is at 154.
    const auto run = h.run_behaviour(11, 1);
    EXPECT_EQ(run[0].y, 144) << c.name;
    EXPECT_EQ(run[0].flags, 0x84) << c.name;
    EXPECT_EQ(run[10].y, 154) << c.name;
    // The flash bit depends on vivid, and eleven toggles, an odd count, are expected to leave it
    // set.
    EXPECT_EQ(h.world.slots[1].flip_c, c.flash_bit) << c.name << ": flashes every run";
  }
}

TEST(RisingPickup, GrowsWhenThePlayerIsNearThenFloatsUpUntilTouched) {
  ObjectHarness h = pickups();
  ObjectSlot s = active_object(200, 200, kRising);
  s.sprite = 0x84;
  h.slot(1, s);
  h.world.scan.target_x = 248;
  // Two runs: setup, then one check at 48 pixels, which is too far.
  h.run_counting(2, 1);
  EXPECT_EQ(h.world.slots[1].phase, 1) << "48 pixels away";
  h.world.scan.target_x = 247;
  h.run_counting(1, 1);
  EXPECT_EQ(h.world.slots[1].flags, 0x88);
  // The clock is reset so that the fourth runs of the growth fall at known places in the next 16
  // runs.
  h.world.clock.frame_count = 0;
  const auto grow = h.run_counting(16, 1);
  EXPECT_EQ(grow.back().sprite, 0x88);
  EXPECT_EQ(grow.back().phase, 3);
  EXPECT_EQ(grow.back().y, 197) << "floats up from the run after it has grown";
  const auto floating = h.run_counting(3, 1);
  EXPECT_EQ(floating.back().y, 194);
  ObjectSlot touched = h.world.slots[1];
  touched.hit = 0x10;
  h.slot(1, touched);
  h.run_counting(1, 1);
  EXPECT_EQ(h.world.slots[1].state, kSlotEmpty);
}

TEST(EmergingPickup, WaitsHiddenUnlessItsRecordWasCollected) {
  struct Case {
    const char* name;
    std::uint8_t record_flags;
    std::uint8_t vivid;
    std::uint8_t flip_a;
    std::uint8_t flags;
    std::uint16_t y;
  };
  // Any record_flags other than 0x10 hides the item, so 0x02 acts like 0x00. Only vivid decides
  // whether it sits behind the background.
  const Case cases[] = {
      {"hidden behind the background", 0x00, 0, 0x80, 0x80, 200},
      {"hidden, colour edition", 0x02, 1, 0x00, 0x80, 200},
      {"collected record", 0x10, 0, 0x00, kEmerging + 112, 208},
  };
  for (const Case& c : cases) {
    ObjectHarness h = pickups();
    h.world.setup.vivid = c.vivid;
    ObjectSlot s = active_object(200, 200, kEmerging);
    s.record_flags = c.record_flags;
    h.slot(1, s);
    const auto run = h.run_behaviour(20, 1);
    EXPECT_EQ(run.back().phase, 2) << c.name;
    EXPECT_EQ(run.back().flags, c.flags) << c.name;
    EXPECT_EQ(run.back().y, c.y) << c.name << ": never rises by itself";
    EXPECT_EQ(h.world.slots[1].flip_a, c.flip_a) << c.name;
  }
}

TEST(EmergingPickup, RisesEightPixelsOnEvenRunsAndComesToTheFront) {
  for (const std::uint8_t anim : {kEmerging, kFlashingEmerging}) {
    ObjectHarness h = pickups();
    ObjectSlot s = active_object(200, 200, anim);
    // Phase 1 is preset because emerging_pickup never enters it on its own.
    s.phase = 1;
    s.flip_a = 0x80;
    h.slot(1, s);
    const auto rise = h.run_counting(16, 1);
    // Only even runs climb, so runs 0 and 1 both read 199. The eighth climb, on run 14, ends the
    // rise at 192.
    EXPECT_EQ(rise[0].y, 199) << int(anim);
    EXPECT_EQ(rise[1].y, 199) << int(anim);
    EXPECT_EQ(rise[13].phase, 1) << int(anim);
    EXPECT_EQ(rise[14].y, 192) << int(anim);
    EXPECT_EQ(rise[14].phase, 2) << int(anim);
    EXPECT_EQ(h.world.slots[1].flip_a, 0) << int(anim);
    // Sixteen toggles, an even count, are expected to leave the flashing variant's flip_c at 0;
    // the plain one keeps its starting value.
    EXPECT_EQ(h.world.slots[1].flip_c, anim == kFlashingEmerging ? 0 : s.flip_c) << "16 toggles";
  }
}

TEST(RisingPopup, RisesThirtyTwoInSixteenRunsThenGoesAndItsRecordStaysUsed) {
  ObjectHarness h = pickups();
  // record_object places the popup as a level record, so spawned[0] can show that the record stays
  // marked after the popup despawns.
  h.record_object(1, 200, 200, kPopup);
  const auto run = h.run_behaviour(16, 1);
  // Run 14 has risen 30 pixels; run 15 takes the last 2 and removes it.
  EXPECT_EQ(run[14].y, 170);
  EXPECT_EQ(run[14].state, kSlotActive);
  EXPECT_EQ(run[15].state, kSlotEmpty);
  EXPECT_EQ(h.world.spawned[0], 1);
}

}  // namespace
}  // namespace orv2::objects::enemies
