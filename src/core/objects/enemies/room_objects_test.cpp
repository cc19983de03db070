/*
 * Tests the boss-room objects in a shared room. Slot 0 holds a head object at screen position 90,
 * 0x75, and the room count starts at 2, so leaving the room shows as the count dropping to 1. Each
 * object runs in slot 1, built by room_object at screen 40, 100.
 */
#include "core/objects/enemies/room_objects.hpp"

#include <gtest/gtest.h>

#include "tests/support/object_harness.hpp"

namespace orv2::objects::enemies {
namespace {

using test::ObjectHarness;

enum : std::uint8_t { kHead, kDrop, kSecondDrop, kBouncer };

ObjectHarness room() {
  ObjectHarness h;
  h.keys({0x58100, 0xAB30, 0xAB6E, 0xAFE0});
  ObjectSlot head;
  head.state = kSlotActive;
  head.screen_x = 90;
  head.screen_y = 0x75;
  h.slot(0, head);
  h.world.boss.room_count = 2;
  return h;
}

ObjectSlot room_object(std::uint8_t anim) {
  ObjectSlot s;
  s.state = kSlotActive;
  s.anim = anim;
  s.screen_x = 40;
  s.screen_y = 100;
  return s;
}

TEST(RoomDrop, FallsAboveTheHeadObjectAndEndsTwoRowsAboveItSignallingTheRoom) {
  struct Case {
    std::uint8_t anim;
    std::uint8_t picture;
  };
  for (const Case& c : {Case{kDrop, 0x70}, Case{kSecondDrop, 0x71}}) {
    ObjectHarness h = room();
    h.slot(1, room_object(c.anim));
    // The setup run moves the drop to the head's screen_x 90 at screen_y 0x10. Its expected
    // pictures, 0x70 and 0x71, come from byte_1 of each key's arguments.
    h.run_counting(1, 1);
    const ObjectSlot& s = h.world.slots[1];
    EXPECT_EQ(s.screen_x, 90);
    EXPECT_EQ(s.screen_y, 0x10);
    EXPECT_EQ(s.sprite, c.picture);
    // From 0x10 to 0x50 (the row 0x20 above the head's 0x70) at one pixel per even run.
    const auto fall = h.run_counting(2 * 0x40 - 1, 1);
    // One run short of the end it is still active. Its world y stays 0 because room objects move
    // in screen coordinates.
    EXPECT_EQ(fall.back().state, kSlotActive);
    EXPECT_EQ(fall.back().y, 0);
    // The end check compares (screen_y & 0xF0) + 0x20 with the head's row 0x70, so it ends when
    // screen_y reaches 0x50.
    h.run_counting(1, 1);
    EXPECT_EQ(h.world.slots[1].state, kSlotEmpty);
    EXPECT_EQ(h.world.boss.room_count, 1);
    EXPECT_EQ(h.world.boss.room_signal, 1);
  }
}

TEST(BouncingRoomObject, FollowsItsPathRepeatsItsLastTenStepsAndLeavesAtEitherSide) {
  ObjectHarness h = room();
  ObjectSlot s = room_object(kBouncer);
  s.flip_b = 0x20;
  s.screen_x = 8;
  h.slot(1, s);
  // flip_b 0x20 selects phase 2, which moves right. Setup lifts screen_y from 100 to 84 and shows
  // picture 0x68.
  h.run_behaviour(1, 1);
  EXPECT_EQ(h.world.slots[1].phase, 2);
  EXPECT_EQ(h.world.slots[1].screen_y, 84);
  EXPECT_EQ(h.world.slots[1].sprite, 0x68);
  // 68 runs walk the whole path; byte 16 is the step index and ends at the path length.
  h.run_behaviour(68, 1);
  const ObjectSlot after_path = h.world.slots[1];
  EXPECT_EQ(after_path.screen_x, 8 + 86);
  EXPECT_EQ(after_path.byte(16), 68);
  // At index 68 a run only rewinds the index to step 58.
  h.run_behaviour(1, 1);
  EXPECT_EQ(h.world.slots[1].byte(16), 58) << "the run at the end of the path moves nothing";
  EXPECT_EQ(h.world.slots[1].screen_x, after_path.screen_x);
  for (int i = 0; i < 200 && h.world.slots[1].state != kSlotEmpty; ++i) h.run_behaviour(1, 1);
  EXPECT_EQ(h.world.slots[1].state, kSlotEmpty) << "leaves on the right";
  EXPECT_EQ(h.world.boss.room_count, 1);

  // Without flip_b 0x20 it takes phase 1 and moves left. From x 2 the first step of 1 gives 1, and
  // the second step of 2 wraps to 255, above 175. So the third run, counting setup, empties the
  // slot.
  ObjectHarness left = room();
  ObjectSlot l = room_object(kBouncer);
  l.screen_x = 2;
  left.slot(1, l);
  left.run_behaviour(2, 1);
  EXPECT_EQ(left.world.slots[1].state, kSlotActive);
  left.run_behaviour(1, 1);
  EXPECT_EQ(left.world.slots[1].state, kSlotEmpty) << "wraps below 0 on the left";
}

}  // namespace
}  // namespace orv2::objects::enemies
