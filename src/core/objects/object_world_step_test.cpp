/*
 * These tests drive ObjectWorld::step through ObjectHarness, which sets tables, spawn records,
 * slots, the camera and the frame clock, then checks the results. After one or more steps they
 * inspect slot states, counts, the scan cursor and the spawned flags. The cases cover the table
 * set chosen by level and parity gating of activation and the keep windows. They also cover the
 * two-step frame clock, half-rate phased objects, and spawn-column scanning in both directions
 * with a full slot list and easy-mode filtering. Further cases test parking versus removal,
 * unported keys, screen position with shake, room loading and wide-view band spawning.
 */
#include <gtest/gtest.h>

#include "core/objects/object_helpers.hpp"
#include "core/objects/object_world.hpp"
#include "tests/support/object_harness.hpp"

namespace orv2::objects {
namespace {

using test::active_object;
using test::harness_record;
using test::ObjectHarness;

// These are handler keys put into the harness tables. The tests rely only on the effects noted
// beside them.
constexpr std::uint32_t kPickup5 = 0x586E1;  // flags 0x85
constexpr std::uint32_t kPickup9 = 0x586E6;  // flags 0x89
constexpr std::uint32_t kInert = 0x58100;
constexpr std::uint32_t kTimedVanish = 0x59BE1;

// Set B's profile 1 is pointed at kPickup9, so the level that reads set B ends with flags 0x89
// instead of 0x85.
TEST(ObjectWorldStep, LevelNineReadsTableSetAAndLevelTenSetB) {
  struct Case {
    std::uint8_t level;
    std::uint8_t sprite;  // of animation 1 when spawned
    std::uint8_t flags;   // after its first run
  };
  for (const Case c : {Case{9, 0x01, 0x85}, Case{10, 0x41, 0x89}}) {
    level_docs::ObjectTables t = test::harness_tables({kInert, kPickup5});
    t.anim_profiles_b[1].handler = kPickup9;
    ObjectHarness h;
    h.level(c.level).tables(t).records({harness_record(0x170, 0x100, 1)});
    h.step();  // scans from the first record: 0x100 + 112 = 0x170 spawns it
    EXPECT_EQ(h.world.slots[0].state, kSlotParked) << int(c.level);
    EXPECT_EQ(h.world.slots[0].sprite, c.sprite) << int(c.level);
    // frame(1, 0) lets the step raise the count to 2, giving count_parity 0. Around camera 0x170
    // the activate window spans 0x110 to 0x1D0, which includes the object.
    h.camera(0x170, 0x100).frame(1, 0);
    h.step();  // the count turns 2, parity 0: activated
    EXPECT_EQ(h.world.slots[0].state, kSlotActive) << int(c.level);
    // The count stays 2 on this step, so only the vertical keep check runs, and the phase-0 object
    // runs.
    h.step();  // runs
    EXPECT_EQ(h.world.slots[0].flags, c.flags) << int(c.level);
  }
}

// Even: frame(0, 1) leaves the count at 0, so slot 0 at 0x120 lies inside 0xA0 to 0x160 and
// activates. Odd: the count is 1, and 0x1A1 is past the keep edge 0x1A0, so that slot is removed.
TEST(ObjectWorldStep, ParityGatesActivationAndTheWindows) {
  // A parked object inside the activation window becomes active only on a count parity of 0;
  // with parity 1 a parked object outside the horizontal keep window is removed.
  ObjectSlot parked = active_object(0x120, 0x100, 0);
  parked.state = kSlotParked;
  parked.saved_flags = 0x41;
  ObjectSlot far_parked = parked;
  far_parked.set_x(0x100 + 161);

  ObjectHarness even;
  even.keys({kInert}).frame(0, 1).slot(0, parked).slot(1, far_parked);
  even.step();
  EXPECT_EQ(even.world.clock.count_parity, 0);
  EXPECT_EQ(even.world.slots[0].state, kSlotActive);
  EXPECT_EQ(even.world.slots[0].flags, 0x41);
  EXPECT_EQ(even.world.slots[1].state, kSlotParked);  // parity 0 tests no keep window on parked
  EXPECT_EQ(even.world.counts.active_count, 1);
  EXPECT_EQ(even.world.counts.parked_count, 1);

  ObjectHarness odd;
  odd.keys({kInert}).frame(1, 1).slot(0, parked).slot(1, far_parked);
  odd.step();
  EXPECT_EQ(odd.world.clock.count_parity, 1);
  EXPECT_EQ(odd.world.slots[0].state, kSlotParked);
  EXPECT_EQ(odd.world.slots[1].state, kSlotEmpty);
  EXPECT_EQ(odd.world.counts.parked_count, 1);
}

TEST(ObjectWorldStep, FrameCountAdvancesEverySecondStep) {
  ObjectHarness h;
  h.frame(7, 0);
  h.step();
  EXPECT_EQ(h.world.clock.frame_count, 8);
  EXPECT_EQ(h.world.clock.frame_parity, 1);
  h.step();
  EXPECT_EQ(h.world.clock.frame_count, 8);
  EXPECT_EQ(h.world.clock.frame_parity, 0);
  EXPECT_EQ(h.world.clock.count_parity, 0);
}

// The expected timers show slot 0 running on the first step and slot 1 on the second, each once
// per two steps.
TEST(ObjectWorldStep, PhasedObjectsRunEverySecondFrameAndNeighboursAlternate) {
  // The timed vanish counts byte 28 down once per run; in phase 1 it runs at half rate.
  ObjectSlot o = active_object(0x100, 0x100, 0);
  o.phase = 1;
  o.behaviour_24[28 - 24] = 20;
  ObjectHarness h;
  h.keys({kTimedVanish}).slot(0, o).slot(1, o);
  std::vector<std::pair<int, int>> timers;
  for (int i = 0; i < 4; ++i) {
    h.step();
    timers.emplace_back(h.world.slots[0].behaviour_24[4], h.world.slots[1].behaviour_24[4]);
  }
  EXPECT_EQ(timers, (std::vector<std::pair<int, int>>{{19, 20}, {19, 19}, {18, 19}, {18, 18}}));
}

// Records lie at 0x100, 0x170 and 0x200, and the column 0x170 spawns only the middle one into slot
// 0. The cursor counts 6 per record, so 12 is record 2. The spawned record's mode_flag becomes 2.
TEST(ObjectWorldStep, FirstScanAfterResetPassesOverRecordsLeftOfTheColumn) {
  ObjectHarness h;
  h.keys({kInert, kInert, kInert})
      .records({harness_record(0x100, 0x100, 0), harness_record(0x170, 0x100, 1),
                harness_record(0x200, 0x100, 2)});
  h.step();
  EXPECT_EQ(h.world.scan.spawn_column, 0x170);
  EXPECT_EQ(h.world.slots[0].anim, 1);
  EXPECT_EQ(h.world.slots[0].link(), 0xAB06 + 6 + 2);
  EXPECT_EQ(h.world.slots[1].state, kSlotEmpty);
  EXPECT_EQ(h.world.spawned, (std::vector<std::uint8_t>{0, 1, 0}));
  EXPECT_EQ(h.world.records[1].mode_flag, 2);
  EXPECT_EQ(h.world.scan.cursor, 12u);  // waiting on the record beyond the column
  // The same camera x again: no column, no scan.
  h.step();
  EXPECT_EQ(h.world.scan.spawn_column, 0xFF70);
  EXPECT_EQ(h.world.scan.cursor, 12u);
}

// Each step's column covers the camera move. A 32-pixel jump moves the column from 0x170 to 0x190,
// and the record at 0x178 between them never spawns.
TEST(ObjectWorldStep, TheColumnFollowsTheScrollAndAJumpStepsOverRecords) {
  ObjectHarness h;
  h.keys({kInert, kInert, kInert, kInert})
      .records({harness_record(0x170, 0x100, 0), harness_record(0x178, 0x100, 1),
                harness_record(0x190, 0x100, 2), harness_record(0x198, 0x100, 3)});
  h.step();  // column 0x170: record 0 spawns, the cursor waits on record 1
  EXPECT_EQ(h.world.spawned, (std::vector<std::uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(h.world.scan.cursor, 6u);
  h.camera(0x100 + 0x20, 0x100);  // 32 pixels at once: column 0x190, record 1 is passed over
  h.step();
  EXPECT_EQ(h.world.scan.spawn_column, 0x190);
  EXPECT_EQ(h.world.spawned, (std::vector<std::uint8_t>{1, 0, 1, 0}));
  EXPECT_EQ(h.world.scan.cursor, 18u);
  // Far right: the cursor stops on the last record (passed over); the parked objects go.
  h.camera(0x300, 0x100);
  h.step();
  EXPECT_EQ(h.world.scan.cursor, 18u);
  EXPECT_EQ(h.world.spawned, (std::vector<std::uint8_t>{0, 0, 0, 0}));
  // Back left to column 0x178: the cursor walks down to record 1 and spawns it.
  h.camera(0x178 + 112, 0x100);
  h.step();
  EXPECT_EQ(h.world.scan.scroll_dir, 0xFF);
  EXPECT_EQ(h.world.scan.spawn_column, 0x178);
  EXPECT_EQ(h.world.spawned, (std::vector<std::uint8_t>{0, 1, 0, 0}));
  EXPECT_EQ(h.world.scan.cursor, 0u);
}

// All sixteen slots are filled. The record stays unspawned, with its cursor and mode_flag
// unchanged, so it can spawn once a slot is free.
TEST(ObjectWorldStep, AFullSlotListKeepsTheCursorOnTheRecord) {
  ObjectHarness h;
  h.keys({kInert}).records({harness_record(0x170, 0x100, 0)});
  for (std::size_t i = 0; i < 16; ++i) h.slot(i, active_object(0x100, 0x100, 0));
  h.step();
  EXPECT_EQ(h.world.spawned[0], 0);
  EXPECT_EQ(h.world.scan.cursor, 0u);
  EXPECT_EQ(h.world.records[0].mode_flag, 0);
}

// Flag 1 is left out only in easy mode. Flag 2, the value a spawned record carries, never spawns.
// Flag 0x10 always spawns.
TEST(ObjectWorldStep, EasyModeLeavesOutMarkedRecords) {
  struct Case {
    std::uint8_t easy_mode;
    std::uint8_t mode_flag;
    bool spawns;
  };
  for (const Case c : {Case{0, 0, true}, Case{0, 1, true}, Case{1, 0, true}, Case{1, 1, false},
                       Case{0, 0x10, true}, Case{0, 2, false}}) {
    ObjectHarness h;
    h.keys({kInert}).records({harness_record(0x170, 0x100, 0, c.mode_flag)});
    h.world.setup.easy_mode = c.easy_mode;
    h.step();
    EXPECT_EQ(h.world.slots[0].state == kSlotParked, c.spawns)
        << "easy " << int(c.easy_mode) << " flag " << int(c.mode_flag);
  }
}

// After removal, flag 0x10 stays on the record and spawned is cleared. With prev_camera_x 0,
// camera 0x100 reads as a rightward move, giving column 0x100 + 112 = 0x170, which meets the
// record again.
TEST(ObjectWorldStep, ARecordDespawnedWithFlags10KeepsItAndSpawnsAgain) {
  ObjectHarness h;
  h.keys({kInert}).records({harness_record(0x170, 0x100, 0, 0x10)});
  h.step();
  ASSERT_EQ(h.world.slots[0].state, kSlotParked);
  EXPECT_EQ(h.world.slots[0].record_flags, 0x10);
  // The camera goes far right: on a count parity 1 frame the parked object is removed.
  h.camera(0x400, 0x100).frame(1, 1);
  h.step();
  EXPECT_EQ(h.world.slots[0].state, kSlotEmpty);
  EXPECT_EQ(h.world.records[0].mode_flag, 0x10);
  EXPECT_EQ(h.world.spawned[0], 0);
  EXPECT_EQ(h.world.counts.parked_count, 0);
  // Scrolling right from the start again, the column meets the record again.
  h.camera(0x170 - 112, 0x100);
  h.world.scan.prev_camera_x = 0;
  h.step();
  EXPECT_EQ(h.world.slots[0].state, kSlotParked);
}

// Both objects sit below the vertical keep window. The record-linked one is parked with its flags
// saved and zeroed, and the unlinked one is removed.
TEST(ObjectWorldStep, LeavingTheVerticalWindowParksRecordObjectsAndRemovesChildren) {
  ObjectSlot record_object = active_object(0x100, 0x100 + 161, 0);
  record_object.set_link(0xAB08);
  record_object.flags = 0x43;
  ObjectSlot child = active_object(0x100, 0x100 + 161, 0);
  ObjectHarness h;
  h.keys({kInert}).records({harness_record(0x100, 0x100 + 161, 0)}).slot(0, record_object).slot(1, child);
  h.world.spawned[0] = 1;
  h.step();
  EXPECT_EQ(h.world.slots[0].state, kSlotParked);
  EXPECT_EQ(h.world.slots[0].saved_flags, 0x43);
  EXPECT_EQ(h.world.slots[0].flags, 0);
  EXPECT_EQ(h.world.slots[1].state, kSlotEmpty);
  EXPECT_EQ(h.world.counts.active_count, 0);
  EXPECT_EQ(h.world.counts.parked_count, 1);
}

// Two slots share key 0x12345, yet it appears once, followed by key 0 for the animation with no
// profile. screen_x 0x08 + 88 and screen_y 88 show the camera at 0x100, 0x100.
TEST(ObjectWorldStep, KeysWithoutABehaviourAreListedOnceAndTheObjectStandsStill) {
  ObjectHarness h;
  ObjectSlot outside = active_object(0x100, 0x100, 5);  // no profile for anim 5: key 0
  h.keys({0x12345})
      .slot(0, active_object(0x100, 0x100, 0))
      .slot(1, active_object(0x108, 0x100, 0))
      .slot(2, outside);
  h.step();
  h.step();
  EXPECT_EQ(h.world.unported_keys, (std::vector<std::uint32_t>{0x12345, 0}));
  EXPECT_EQ(h.world.slots[1].x(), 0x108);
  EXPECT_EQ(h.world.slots[1].screen_x, 0x08 + 88);
  EXPECT_EQ(h.world.slots[1].screen_y, 88);
}

// shake_phase 6 & 3 adds 2 to screen_y only.
TEST(ObjectWorldStep, ScreenPositionFollowsTheCameraAndShake) {
  PlayerSnapshot p;
  p.player_x = 0x100;
  p.player_y = 0x100;
  p.shake_phase = 6;
  ObjectHarness h;
  h.keys({kInert}).player(p).camera(0x110, 0x0F0).slot(0, active_object(0x100, 0x100, 0));
  h.step();
  EXPECT_EQ(h.world.slots[0].screen_x, 0x100 - 0x110 + 88);
  EXPECT_EQ(h.world.slots[0].screen_y, 0x100 - 0x0F0 + 88 + 2);
}

// load_room empties other slots, sets stream_off and clears kick_guard. Room 9 notes one key,
// while rooms 1 and 8 note none.
TEST(ObjectWorldStep, RoomLoadPlacesTheRoomsObjectsAndStopsTheStream) {
  ObjectWorld w;
  w.slots[9].state = kSlotActive;
  w.pending.kick_guard = 1;
  w.load_room(1);
  EXPECT_TRUE(w.unported_keys.empty());
  EXPECT_EQ(w.room.number, 1);
  EXPECT_EQ(w.boss.room_count, 3);
  EXPECT_EQ(w.boss.room_health, 6);
  EXPECT_EQ(w.room.room_sprite, 18);
  EXPECT_EQ(w.room.room_timer, 80);
  EXPECT_EQ(w.scan.stream_off, 1);
  EXPECT_EQ(w.pending.kick_guard, 0);
  EXPECT_EQ(w.slots[9].state, kSlotEmpty);
  EXPECT_EQ(w.slots[0].anim, 6);
  EXPECT_EQ(w.slots[0].screen_y, 0x70);
  EXPECT_EQ(w.slots[0].screen_x, 0x98);
  EXPECT_EQ(w.slots[0].sprite, 14);
  EXPECT_EQ(w.slots[2].anim, 8);
  EXPECT_EQ(w.slots[2].flags, 0x20);
  EXPECT_EQ(w.slots[3].screen_x, 0x78);
  EXPECT_EQ(w.slots[4], ObjectSlot{});

  ObjectWorld room8;
  room8.load_room(8);
  EXPECT_TRUE(room8.unported_keys.empty());
  EXPECT_EQ(room8.slots[0].anim, 26);
  EXPECT_EQ(room8.room.room_sprite, 99);
  EXPECT_EQ(room8.boss.room_count, 0);
  ObjectWorld room9;
  room9.load_room(9);
  EXPECT_EQ(room9.unported_keys, (std::vector<std::uint32_t>{0x8DFD}));
  EXPECT_EQ(room9.slots[0].anim, 26);
  EXPECT_EQ(room9.room.number, 9);

  ObjectWorld room2;
  room2.load_room(2);
  EXPECT_EQ(room2.slots[1].state, 6);
  EXPECT_EQ(room2.slots[0].state, 0);
}

// With the stream off, a due scan notes a key instead of spawning.
TEST(ObjectWorldStep, AScanDueWithTheStreamOffNotesItsKey) {
  ObjectHarness h;
  h.keys({kInert}).records({harness_record(0x170, 0x100, 0)});
  h.world.scan.stream_off = 1;
  h.step();
  EXPECT_EQ(h.world.unported_keys, (std::vector<std::uint32_t>{0x8C31}));
  EXPECT_EQ(h.world.slots[0].state, kSlotEmpty);
}

// A margin of 40 gives a band of 0x100 ± (40 + 112), that is ±152. The records at ±140 spawn, and
// the one at +100 does not.
TEST(ObjectWorldStep, WideViewBandsSpawnRecordsInTheMargins) {
  ObjectHarness h;
  h.keys({kInert, kInert, kInert})
      .records({harness_record(0x100 + 140, 0x100, 0), harness_record(0x100 - 140, 0x100, 1),
                harness_record(0x100 + 100, 0x100, 2)});
  h.world.view.view_margin_x = 40;
  h.world.scan.prev_camera_x = 0x100;  // no stream scan
  h.step();
  EXPECT_EQ(h.world.spawned, (std::vector<std::uint8_t>{1, 1, 0}));
  EXPECT_EQ(h.world.band.band_valid, 1);
  EXPECT_EQ(h.world.band.band_lo, 0x100 - 152);
  EXPECT_EQ(h.world.band.band_hi, 0x100 + 152);
}

// kPickup5 sets flags when it runs (0x85 in the first test), so flags of 0 show it never ran.
TEST(ObjectWorldStep, ADyingPlayerStopsEveryObject) {
  ObjectHarness h;
  h.keys({kPickup5}).slot(0, active_object(0x100, 0x100, 0));
  h.world.frame_inputs.hurt = 0xFF;
  h.step();
  EXPECT_EQ(h.world.slots[0].flags, 0);
}

}  // namespace
}  // namespace orv2::objects
