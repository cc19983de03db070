/*
 * Checks spawn_dynamic and moneybag_reward called directly, and the defeat-effect behaviours run
 * by handler key through ObjectHarness. The spawn tests set run.current_slot and the pending spawn
 * fields by hand, then read the child slot, the pending fields and the counters. The behaviour
 * tests give the harness keys, records and a slot, run the behaviour a number of times, and
 * inspect the per-run snapshots it returns and the world left afterwards.
 */
#include "core/objects/child_spawning.hpp"

#include <gtest/gtest.h>

#include "tests/support/object_harness.hpp"

namespace orv2::objects {
namespace {

using test::active_object;
using test::ObjectHarness;

constexpr std::uint32_t kInert = 0x58100;
constexpr std::uint32_t kTimedVanish = 0x59BE1;
constexpr std::uint32_t kTumble = 0x5917A;
constexpr std::uint32_t kFlashAndBurst = 0x594FB;
constexpr std::uint32_t kSpawnPending = 0x5B36D;

// Slots 0 and 3 are active, so the child lands in slot 1, the first empty one. Its link copies
// current_slot 0xAD60, whose low nibble is already clear. The request fields are all cleared and
// parked_count becomes 1.
TEST(ChildSpawning, AChildTakesItsParentsPlaceRecordFlagsAndFacing) {
  ObjectWorld w;
  w.slots[0].state = kSlotActive;
  w.slots[3].state = kSlotActive;
  w.slots[1].behaviour_24[0] = 0x77;  // bytes of the empty slot stay
  w.run.current_slot = 0xAD60;        // running slot 3
  w.pending.spawn_anim = 0x52;
  w.pending.spawn_sprite = 0x2C;
  w.pending.spawn_facing = 0x20;
  ObjectSlot parent = active_object(0x345, 0x120, 7);
  parent.record_flags = 0x10;
  const std::optional<std::size_t> index = spawn_dynamic(w, parent);
  ASSERT_TRUE(index.has_value());
  EXPECT_EQ(*index, 1u);
  const ObjectSlot& c = w.slots[1];
  EXPECT_EQ(c.x(), 0x345);
  EXPECT_EQ(c.y(), 0x120);
  EXPECT_EQ(c.record_flags, 0x10);
  EXPECT_EQ(c.anim, 0x52);
  EXPECT_EQ(c.sprite, 0x2C);
  EXPECT_EQ(c.flip_b, 0x20);
  EXPECT_EQ(c.link(), 0xAD60);
  EXPECT_EQ(c.state, kSlotParked);
  EXPECT_EQ(c.behaviour_24[0], 0x77);
  EXPECT_EQ(w.counts.parked_count, 1);
  EXPECT_EQ(w.pending.spawn_anim, 0);
  EXPECT_EQ(w.pending.spawn_sprite, 0);
  EXPECT_EQ(w.pending.spawn_facing, 0);
}

// With current_slot 0 the link falls back to the slot area base, giving 0xAD00. With every slot
// active no child is placed, yet the request is still cleared and parked_count stays 0.
TEST(ChildSpawning, LinkDefaultsToTheSlotAreaAndAFullListClearsTheRequest) {
  ObjectWorld w;
  w.run.current_slot = 0;
  w.pending.spawn_anim = 5;
  EXPECT_TRUE(spawn_dynamic(w, active_object(0, 0, 0)).has_value());
  EXPECT_EQ(w.slots[0].link(), 0xAD00);

  ObjectWorld full;
  for (ObjectSlot& s : full.slots) s.state = kSlotActive;
  full.pending.spawn_anim = 5;
  full.pending.spawn_sprite = 6;
  EXPECT_FALSE(spawn_dynamic(full, active_object(0, 0, 0)).has_value());
  EXPECT_EQ(full.pending.spawn_anim, 0);
  EXPECT_EQ(full.pending.spawn_sprite, 0);
  EXPECT_EQ(full.counts.parked_count, 0);
}

// The count is BCD: 0x09 becomes 0x10, and only 0x99 wrapping to 0x00 pays out. Link 0xAD46 drops
// its low nibble to 0xAD40. Slot 0 is active, so the bag goes into slot 1, keeping that slot's
// record_flags 0x10. With no free slot the sound is still requested.
TEST(DefeatReward, TheHundredthDefeatDropsAMoneybagAtTheCamera) {
  struct Case {
    const char* name;
    std::uint8_t count_before;
    bool all_busy;
    std::uint8_t count_after, sound;
    bool moneybag;
  };
  const Case cases[] = {
      {"first", 0x00, false, 0x01, 0, false},
      {"tenth", 0x09, false, 0x10, 0, false},
      {"hundredth", 0x99, false, 0x00, 8, true},
      {"hundred and first", 0x00, false, 0x01, 0, false},
      {"hundredth, no slot", 0x99, true, 0x00, 8, false},
  };
  for (const Case& c : cases) {
    ObjectWorld w;
    w.defeat_count = c.count_before;
    w.view.camera_x = 0x234;
    w.view.camera_y = 0x0C0;
    w.run.current_slot = 0xAD46;
    w.slots[0].state = kSlotActive;
    if (c.all_busy) {
      for (ObjectSlot& s : w.slots) s.state = kSlotActive;
    }
    w.slots[1].record_flags = 0x10;
    moneybag_reward(w);
    EXPECT_EQ(w.defeat_count, c.count_after) << c.name;
    EXPECT_EQ(w.requests.sfx_request, c.sound) << c.name;
    EXPECT_EQ(w.pending.spawn_anim, 0) << c.name;
    const ObjectSlot& bag = w.slots[1];
    EXPECT_EQ(bag.state == kSlotParked, c.moneybag) << c.name;
    if (c.moneybag) {
      EXPECT_EQ(bag.anim, 0x1A) << c.name;
      EXPECT_EQ(bag.sprite, 0x1C) << c.name;
      EXPECT_EQ(bag.x(), 0x234) << c.name;
      EXPECT_EQ(bag.y(), 0x0C0) << c.name;
      EXPECT_EQ(bag.link(), 0xAD40) << c.name;
      EXPECT_EQ(bag.record_flags, 0x10) << c.name;  // the empty slot's own byte
    }
  }
}

// Runs 0 to 31 keep the object active and run 32 empties the slot. Because the count was 0x99,
// that defeat drops the moneybag into slot 1 with sound 8. The record stays marked spawned with
// mode_flag 2.
TEST(DefeatEffects, TimedVanishDespawnsAfter32RunsAsADefeat) {
  ObjectHarness h;
  ObjectSlot o = active_object(0x100, 0x100, 0);
  o.set_link(0xAB08);
  h.keys({kTimedVanish}).records({test::harness_record(0x100, 0x100, 0)}).slot(0, o);
  h.world.spawned[0] = 1;
  h.world.records[0].mode_flag = 2;
  h.world.defeat_count = 0x99;
  const auto runs = h.run_behaviour(33, 0);
  EXPECT_EQ(runs[0].state, kSlotActive);
  EXPECT_EQ(h.world.slots[0].flip_c, 0);
  EXPECT_EQ(runs[31].state, kSlotActive);
  EXPECT_EQ(runs[32].state, kSlotEmpty);
  EXPECT_EQ(h.world.defeat_count, 0x00);
  EXPECT_EQ(h.world.requests.sfx_request, 8);
  EXPECT_EQ(h.world.records[0].mode_flag, 2);  // consumed for good
  EXPECT_EQ(h.world.spawned[0], 1);
  EXPECT_EQ(h.world.slots[1].anim, 0x1A);  // the moneybag
}

TEST(DefeatEffects, TumbleRisesSixteenPixelsThenFallsAndIsReleasedBelowThePicture) {
  ObjectHarness h;
  ObjectSlot o = active_object(0x100, 0x100, 1);
  o.set_link(0xAB08);
  h.keys({kInert, kTumble}).records({test::harness_record(0x180, 0x90, 1)}).slot(0, o);
  const auto runs = h.run_behaviour(14, 0);
  std::vector<int> ys;
  for (const auto& r : runs) ys.push_back(r.y);
  // The first run already shows y 20 pixels up. The rise then climbs by 4, 2, 4, 2, 2 and 2 to 16
  // pixels above that, holds for four runs, and falls one pixel a run.
  const int start = 0x100 - 20;
  EXPECT_EQ(ys, (std::vector<int>{start, start - 4, start - 6, start - 10, start - 12, start - 14, start - 16,
                                  start - 16, start - 16, start - 16, start - 16, start - 15, start - 14,
                                  start - 13}));
  EXPECT_EQ(h.world.slots[0].flip_b, 0x40);
  EXPECT_EQ(h.world.slots[0].flags, 0);
  EXPECT_EQ(h.world.defeat_count, 1);

  // Putting the picture at screen row 160 releases the slot on the next run: it is parked with
  // anim 0 back at its record's position (0x180, 0x90).
  h.world.slots[0].screen_y = 160;
  const auto released = h.run_behaviour(1, 0);
  EXPECT_EQ(released[0].anim, 0);
  EXPECT_EQ(released[0].state, kSlotParked);
  EXPECT_EQ(released[0].x, 0x180);
  EXPECT_EQ(released[0].y, 0x90);
  EXPECT_TRUE(h.world.unported_keys.empty());
}

TEST(DefeatEffects, TumbleInAWideViewLeavesBelowTheViewsMargin) {
  // Camera y 0x100, margin 40: the picture ends at 0x100 + 40 + 72; the fall step adds 0 at
  // step counter 0.
  for (const std::uint16_t y : {0x16F, 0x170}) {
    ObjectHarness h;
    ObjectSlot o = active_object(0x100, y, 1);
    o.set_link(0xAB08);
    o.phase = 2;
    h.keys({kInert, kTumble}).records({test::harness_record(0x180, 0x90, 1)}).slot(0, o);
    h.world.view.camera_x = h.world.view.camera_y = 0x100;
    h.world.view.view_margin_x = h.world.view.view_margin_y = 40;
    const auto run = h.run_behaviour(1, 0);
    // 0x100 + 40 + 72 = 0x170, so y 0x170 is released while 0x16F, one pixel higher, stays active.
    EXPECT_EQ(run[0].state, y == 0x170 ? kSlotParked : kSlotActive) << y;
  }
}

// With link 0x1000 instead of the 0xAB08 the other tumble tests use, the release reports key
// 0x5B2BF rather than kTumble.
TEST(DefeatEffects, TumbleWithAnUnreadableOriginReportsItsReleaseKey) {
  ObjectHarness h;
  ObjectSlot o = active_object(0x100, 0x100, 1);
  o.set_link(0x1000);
  o.phase = 2;
  o.screen_y = 200;
  h.keys({kInert, kTumble}).slot(0, o);
  h.run_behaviour(1, 0);
  EXPECT_EQ(h.world.unported_keys, (std::vector<std::uint32_t>{0x5B2BF}));
}

// Runs 0 to 47 flash with flags 0 and step the sprite from 0x60. Run 48 switches to flags 0x48 and
// sprite 0x82 with sfx 13, run 49 shows 0x83, and run 50 empties the slot and counts one defeat.
TEST(DefeatEffects, FlashAndBurstIsHarmlessWhileFlashingAndHurtsWhileBursting) {
  ObjectHarness h;
  ObjectSlot o = active_object(0x100, 0x100, 0);
  o.sprite = 0x60;
  h.keys({kFlashAndBurst}).slot(0, o);
  h.world.clock.frame_count = 8;  // every run is an animation step
  const auto runs = h.run_behaviour(51, 0);
  EXPECT_EQ(runs[0].flags, 0);
  EXPECT_EQ(runs[0].phase, 1);
  EXPECT_EQ(runs[1].sprite, 0x61);
  EXPECT_EQ(runs[47].flags, 0);
  EXPECT_EQ(runs[48].flags, 0x48);
  EXPECT_EQ(runs[48].sprite, 0x82);
  EXPECT_EQ(h.world.requests.sfx_request_3, 13);
  EXPECT_EQ(runs[49].sprite, 0x83);
  EXPECT_EQ(runs[50].state, kSlotEmpty);
  EXPECT_EQ(h.world.defeat_count, 1);
}

// Phase 9 is outside all three behaviours, so each reports its own key.
TEST(DefeatEffects, UncoveredPhasesReportTheirKeys) {
  for (const std::uint32_t key : {kTumble, kTimedVanish, kFlashAndBurst}) {
    ObjectHarness h;
    ObjectSlot o = active_object(0x100, 0x100, 0);
    o.phase = 9;
    h.keys({key}).slot(0, o);
    h.run_behaviour(1, 0);
    EXPECT_EQ(h.world.unported_keys, (std::vector<std::uint32_t>{key})) << key;
  }
}

// Twenty runs with nothing pending spawn nothing. Once anim 0x33 is pending the child fills slot
// 0, linked to 0xAD80, the address running slot 4 gets when slot 3 is 0xAD60.
TEST(DefeatEffects, PendingRequestSpawnsOnlyARealRequest) {
  ObjectHarness h;
  h.keys({kSpawnPending}).slot(4, active_object(0x100, 0x100, 0));
  h.run_behaviour(20, 4);
  EXPECT_EQ(h.world.slots[0].state, kSlotEmpty);
  EXPECT_EQ(h.world.counts.parked_count, 0);
  h.world.pending.spawn_anim = 0x33;
  h.world.pending.spawn_sprite = 0x44;
  h.run_behaviour(1, 4);
  EXPECT_EQ(h.world.slots[0].anim, 0x33);
  EXPECT_EQ(h.world.slots[0].link(), 0xAD80);
  EXPECT_EQ(h.world.pending.spawn_anim, 0);
}

}  // namespace
}  // namespace orv2::objects
