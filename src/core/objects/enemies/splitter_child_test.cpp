/*
 * Tests the two parent-following behaviours through the object harness. It covers how parent_slot
 * turns a link value into a slot index, where each follower sits relative to its parent, the
 * record flags it copies, and what a follower linked to a spawn record does. It also checks that a
 * splitter child is removed once its parent is parked or emptied. Each test builds a fresh harness
 * with followers(), with the parent in slot 4 and the follower in slot 1.
 */
#include "core/objects/enemies/splitter_child.hpp"

#include <gtest/gtest.h>

#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::active_object;
using test::ObjectHarness;

// These values are used as the anim numbers of the parent, the rider and the splitter child.
enum : std::uint8_t { kParent, kRider, kChild };

ObjectHarness followers() {
  ObjectHarness h;
  h.keys({0x58100, 0x5A5C7, 0x5A969});
  return h;
}

TEST(ParentSlot, OnlyASlotAddressNamesAParent) {
  struct Case {
    std::uint16_t link;
    std::optional<std::size_t> parent;
  };
  // The expected indices fit (link − 0xAD00) / 32: 0xAD3F is 63 past the base, giving slot 1, and
  // 0xAEFF is 511 past it, giving slot 15. Links below 0xAD00 or from 0xAF00 name no slot.
  const Case cases[] = {
      {0xAB08, std::nullopt}, {0xACFF, std::nullopt}, {0xAD00, 0},
      {0xAD3F, 1},            {0xAEFF, 15},           {0xAF00, std::nullopt},
  };
  for (const Case& c : cases) {
    ObjectSlot s;
    s.set_link(c.link);
    EXPECT_EQ(parent_slot(s), c.parent) << std::hex << c.link;
  }
}

TEST(Followers, SitAboveOrHangBelowTheirParentAndTakeItsRecordFlags) {
  struct Case {
    const char* name;
    std::uint8_t anim;
    int dy;
  };
  const Case cases[] = {{"rider", kRider, -24}, {"splitter child", kChild, 20}};
  for (const Case& c : cases) {
    ObjectHarness h = followers();
    ObjectSlot parent = active_object(300, 150, kParent);
    parent.record_flags = 0x10;
    h.slot(4, parent);
    h.slot(1, active_object(10, 10, c.anim, 4));
    h.run_counting(1, 1);
    const auto run = h.run_counting(2, 1);
    EXPECT_EQ(run.back().x, 300) << c.name;
    EXPECT_EQ(run.back().y, 150 + c.dy) << c.name;
    EXPECT_EQ(h.world.slots[1].record_flags, 0x10) << c.name;
    EXPECT_TRUE(h.world.unported_keys.empty()) << c.name;
  }
}

TEST(Followers, AFollowerLinkedToARecordReportsEveryRunAndStaysPut) {
  for (const std::uint8_t anim : {kRider, kChild}) {
    ObjectHarness h = followers();
    ObjectSlot s = active_object(200, 150, anim);
    s.set_link(kRecordBase + 2);
    s.phase = 1;
    h.slot(1, s);
    const auto run = h.run_counting(3, 1);
    EXPECT_EQ(run.back().x, 200) << int(anim);
    EXPECT_EQ(run.back().y, 150) << int(anim);
    EXPECT_EQ(h.world.unported_keys.size(), 1u) << int(anim);
  }
}

TEST(SplitterChild, GoesInTheRunItFindsItsParentNoLongerActive) {
  for (const std::uint8_t parent_state : {kSlotParked, kSlotEmpty}) {
    ObjectHarness h = followers();
    h.slot(4, active_object(300, 150, kParent));
    h.slot(1, active_object(10, 10, kChild, 4));
    h.run_counting(2, 1);
    EXPECT_EQ(h.world.slots[1].state, kSlotActive);
    h.world.slots[4].state = parent_state;
    // A single run after the parent leaves the active state is enough for the child's slot to be
    // emptied.
    h.run_counting(1, 1);
    EXPECT_EQ(h.world.slots[1].state, kSlotEmpty) << int(parent_state);
    EXPECT_TRUE(h.world.unported_keys.empty()) << int(parent_state);
  }
}

}  // namespace
}  // namespace orv2::objects::enemies
