#include "core/objects/object_world.hpp"

#include <gtest/gtest.h>

namespace orv2::objects {
namespace {

TEST(ObjectSlot, BytesSitAtTheirConsoleOffsets) {
  ObjectSlot s;
  s.set_x(0x1234);
  s.set_y(0x0567);
  s.set_link(0xAB08);
  s.record_flags = 0x10;
  s.anim = 0x21;
  s.state = kSlotActive;
  s.flags = 0x45;
  s.extents = {0xF8, 0x07, 0xFA, 0x06};
  s.hit = 0x20;
  s.set_byte(27, 2);
  const auto b = s.bytes();
  EXPECT_EQ(b[0], 0x12);
  EXPECT_EQ(b[1], 0x34);
  EXPECT_EQ(b[2], 0x10);
  EXPECT_EQ(b[3], 0x05);
  EXPECT_EQ(b[4], 0x67);
  EXPECT_EQ(b[5], 0x21);
  EXPECT_EQ(b[6], 0xAB);
  EXPECT_EQ(b[7], 0x08);
  EXPECT_EQ(b[8], kSlotActive);
  EXPECT_EQ(b[18], 0x45);
  EXPECT_EQ(b[19], 0xF8);
  EXPECT_EQ(b[23], 0x20);
  EXPECT_EQ(s.knocked(), 2);
  EXPECT_EQ(s.extent_top(), -8);
  EXPECT_EQ(s.extent_right(), 6);
  EXPECT_TRUE(s.linked_to_record());
  EXPECT_EQ(ObjectSlot::from_bytes(b), s);
  s.set_link(0xAD20);
  EXPECT_FALSE(s.linked_to_record());
}

TEST(ObjectWorld, BuildAndResetStartTheLevelsObjects) {
  level_docs::SpawnRecord r;
  r.x = 0x100;
  r.mode_flag = 1;
  ObjectWorld w = ObjectWorld::build({r, r}, 0x150);
  EXPECT_EQ(w.records.size(), 2u);
  EXPECT_EQ(w.pristine_records.size(), 2u);
  EXPECT_EQ(w.spawned, (std::vector<std::uint8_t>{0, 0}));
  EXPECT_EQ(w.camera_x, 0x150);
  EXPECT_EQ(w.prev_camera_x, 0x150);
  EXPECT_EQ(w.spawn_column, 0xFF00 | ((0x150 + 112) & 0xF8));
  EXPECT_EQ(w.frame_parity, 1);
  EXPECT_EQ(w.current_slot, 0xAD00);
  EXPECT_EQ(w.snapshot.speed, 0x80);
  EXPECT_EQ(w.coordinate_mask, 0x0FFF);

  w.level = 10;
  w.frame_count = 5;
  w.records[0].mode_flag = 2;
  w.spawned[0] = 1;
  w.slots[4].state = kSlotActive;
  w.cursor = 6;
  w.kick_guard = 1;
  w.kill_chain = 3;
  w.music_request.set(4);
  w.defeat_count = 0x12;
  w.reset();
  EXPECT_EQ(w.records[0].mode_flag, 1);
  EXPECT_EQ(w.spawned, (std::vector<std::uint8_t>{0, 0}));
  EXPECT_EQ(w.slots[4].state, kSlotEmpty);
  EXPECT_EQ(w.cursor, 0u);
  EXPECT_EQ(w.prev_camera_x, 0);
  EXPECT_EQ(w.current_slot, 0);
  EXPECT_EQ(w.kick_guard, 0);
  EXPECT_EQ(w.kill_chain, 0);
  EXPECT_FALSE(w.music_request.present);
  EXPECT_EQ(w.table_set, 1);
  EXPECT_EQ(w.frame_count, 5);
  EXPECT_EQ(w.count_parity, 1);
  EXPECT_EQ(w.defeat_count, 0x12);  // counted over the whole level
}

TEST(ObjectWorld, UnportedKeysAreListedOnceInOrder) {
  ObjectWorld w;
  w.note_unported(0x5A236);
  w.note_room_unported();
  w.note_unported(0x5A236);
  EXPECT_EQ(w.unported_keys, (std::vector<std::uint32_t>{0x5A236, 0x0EB0}));
}

}  // namespace
}  // namespace orv2::objects
