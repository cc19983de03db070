/*
 * Exercises the key table lookup and what the routines it returns do when run through
 * ObjectWorld::dispatch_behaviour, which takes a key, a working copy of one slot and
 * find_behaviour as its lookup. Each test builds a fresh ObjectWorld and WorkingSlot, dispatches
 * one or more keys, then compares the copy's slot bytes and the world's counters with expected
 * values.
 */
#include "core/objects/key_table/key_table.hpp"

#include <gtest/gtest.h>

#include "tests/support/object_harness.hpp"

namespace orv2::objects::key_table {
namespace {

using test::active_object;

TEST(BehaviourTable, SelectsByExactKey) {
  // Only exact keys match: the neighbouring key 0x586E2 and key 0 both give nullptr, so the lookup
  // does no range or nearest-key search.
  ASSERT_NE(find_behaviour(0x586E1), nullptr);
  EXPECT_EQ(find_behaviour(0x586E1)->args.byte_1, 0x05);
  EXPECT_EQ(find_behaviour(0x586E6)->args.byte_1, 0x09);
  EXPECT_EQ(find_behaviour(0x586E2), nullptr);
  EXPECT_EQ(find_behaviour(0), nullptr);
  EXPECT_EQ(find_behaviour(0x5B36E), nullptr);
}

TEST(BehaviourTable, InertKeysNeverChangeTheCopy) {
  for (const std::uint32_t key : {0x9322u, 0x58100u}) {
    ObjectWorld w;
    WorkingSlot copy{active_object(0x123, 0x45, 3)};
    // The copy is seeded with distinct behaviour bytes (0, 37, 74, ...) and phase 2, so a write to
    // any of them would make the comparison below fail.
    for (std::size_t i = 0; i < 8; ++i) copy.slot.behaviour_24[i] = static_cast<std::uint8_t>(i * 37);
    copy.slot.phase = 2;
    const WorkingSlot before = copy;
    w.dispatch_behaviour(key, copy, {}, level_docs::ObjectTables{}, find_behaviour);
    EXPECT_EQ(copy.slot, before.slot) << key;
    // An inert key has a routine, so unlike a key without one it is not recorded in unported_keys.
    EXPECT_TRUE(w.unported_keys.empty()) << key;
  }
}

TEST(BehaviourTable, AKeyWithoutARoutineIsNotedAndChangesNothing) {
  ObjectWorld w;
  WorkingSlot copy{active_object(0x123, 0x45, 3)};
  const WorkingSlot before = copy;
  w.dispatch_behaviour(0x12345, copy, {}, level_docs::ObjectTables{}, find_behaviour);
  // The same unknown key is dispatched twice but appears once below, so unported_keys keeps each
  // key once.
  w.dispatch_behaviour(0x12345, copy, {}, level_docs::ObjectTables{}, find_behaviour);
  EXPECT_EQ(copy.slot, before.slot);
  EXPECT_EQ(w.unported_keys, (std::vector<std::uint32_t>{0x12345}));
}

TEST(BehaviourTable, PickupsSetTheirKind) {
  struct Case {
    std::uint32_t key;
    std::uint8_t anim, frame_count, vivid;
    std::uint8_t flags, flip_c;
  };
  // Each row gives a pickup key, a starting anim, frame count and vivid setting, and the flags and
  // flip_c the routine must leave. The two 0x586EE rows differ by 0x80 in anim and give 0x86
  // against 0x06, so the carry out of the byte is dropped. Key 0x586EB's flip_c depends on the
  // clock and setup: frame 4 gives 0x10 or 0x08 by vivid, and frame 5 gives 0.
  const Case cases[] = {
      {0x586E1, 0x20, 0, 0, 0x85, 0},    {0x586E6, 0x20, 0, 0, 0x89, 0},    {0x586EE, 0x20, 0, 0, 0x86, 0},
      {0x586EE, 0xA0, 0, 0, 0x06, 0},  // 8-bit sum
      {0x586EB, 0x21, 4, 0, 0x87, 0x10}, {0x586EB, 0x21, 4, 1, 0x87, 0x08}, {0x586EB, 0x21, 5, 0, 0x87, 0},
  };
  for (const Case& c : cases) {
    ObjectWorld w;
    w.clock.frame_count = c.frame_count;
    w.setup.vivid = c.vivid;
    WorkingSlot copy{active_object(0, 0, c.anim)};
    w.dispatch_behaviour(c.key, copy, {}, level_docs::ObjectTables{}, find_behaviour);
    EXPECT_EQ(copy.slot.flags, c.flags) << std::hex << c.key << " anim " << int(c.anim);
    EXPECT_EQ(copy.slot.flip_c, c.flip_c) << std::hex << c.key << " frame " << int(c.frame_count);
  }
}

TEST(BehaviourTable, PhaseSwitchHappensOnce) {
  ObjectWorld w;
  WorkingSlot copy{active_object(0, 0, 0)};
  w.dispatch_behaviour(0x5A8D2, copy, {}, level_docs::ObjectTables{}, find_behaviour);
  EXPECT_EQ(copy.slot.phase, 1);
  EXPECT_EQ(copy.slot.flags, 0x10);
  EXPECT_EQ(w.counts.slot_changed, 1);
  copy.slot.flags = 0x41;
  // slot_changed is cleared here, yet the second dispatch still leaves it at 1, although phase
  // stays 1 and the hand-set flags 0x41 survive.
  w.counts.slot_changed = 0;
  w.dispatch_behaviour(0x5A8D2, copy, {}, level_docs::ObjectTables{}, find_behaviour);
  EXPECT_EQ(copy.slot.phase, 1);
  EXPECT_EQ(copy.slot.flags, 0x41);
  EXPECT_EQ(w.counts.slot_changed, 1);
}

TEST(BehaviourTable, RoomObjectsReactToAClearedRoom) {
  // The placer (0x9606) and reset (0x9EE3) keys act only when defeat_mode is 2. Then the placer
  // takes sprite 7 and phase 1, raises room_count from 1 to 2 and fills slots[2] with anim 4 and
  // sprite 9 at its own screen_y, while the reset object moves to screen (0x58, 0x90) with anim 4
  // and sprite 9 and clears its phase and flags. With mode 0 both keep their state.
  for (const std::uint8_t defeat_mode : {0, 2}) {
    ObjectWorld w;
    w.counts.defeat_mode = defeat_mode;
    w.boss.room_count = 1;
    WorkingSlot placer{active_object(0, 0, 3)};
    placer.slot.screen_y = 0x50;
    w.dispatch_behaviour(0x9606, placer, {}, level_docs::ObjectTables{}, find_behaviour);
    WorkingSlot reset{active_object(0, 0, 3)};
    reset.slot.phase = 4;
    reset.slot.flags = 0x40;
    w.dispatch_behaviour(0x9EE3, reset, {}, level_docs::ObjectTables{}, find_behaviour);
    if (defeat_mode == 2) {
      EXPECT_EQ(placer.slot.sprite, 7);
      EXPECT_EQ(placer.slot.phase, 1);
      EXPECT_EQ(w.boss.room_count, 2);
      EXPECT_EQ(w.slots[2].anim, 4);
      EXPECT_EQ(w.slots[2].sprite, 9);
      EXPECT_EQ(w.slots[2].screen_y, 0x50);
      EXPECT_EQ(reset.slot.anim, 4);
      EXPECT_EQ(reset.slot.screen_y, 0x90);
      EXPECT_EQ(reset.slot.screen_x, 0x58);
      EXPECT_EQ(reset.slot.sprite, 9);
      EXPECT_EQ(reset.slot.phase, 0);
      EXPECT_EQ(reset.slot.flags, 0);
    } else {
      EXPECT_EQ(placer.slot.phase, 0);
      EXPECT_EQ(w.boss.room_count, 1);
      EXPECT_EQ(reset.slot.anim, 3);
      EXPECT_EQ(reset.slot.phase, 4);
    }
  }
}

}  // namespace
}  // namespace orv2::objects::key_table
