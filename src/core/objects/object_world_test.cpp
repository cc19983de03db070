/*
 * Checks the object world's state groups: that an object slot keeps each field at its console byte
 * offset, that build starts a level's objects, and that reset and load_room each either clear or
 * keep every group whole. scrambled_world pushes every group away from its start value, and each
 * reset or room test compares against a copy taken before the call, so a group that is only half
 * cleared fails. The last test checks the order of the unported-key list and that it holds no
 * repeats.
 */
#include "core/objects/object_world.hpp"

#include <cstring>
#include <type_traits>

#include <gtest/gtest.h>

namespace orv2::objects {
namespace {

// A group with every byte 0x5A: each field differs from its start value, whatever fields the group
// gains later.
template <typename Group>
Group scrambled() {
  // memset over the whole object only makes sense for a trivially copyable group, so the check
  // stops, at compile time, any group that holds a vector or another owner.
  static_assert(std::is_trivially_copyable_v<Group>);
  Group group;
  std::memset(static_cast<void*>(&group), 0x5A, sizeof group);
  return group;
}

// A world in the middle of a level, every part of its state away from its start value.
ObjectWorld scrambled_world() {
  level_docs::SpawnRecord record;
  record.x = 0x100;
  record.mode_flag = 1;
  ObjectWorld w = ObjectWorld::build({record, record}, 0x150);
  w.records[0].mode_flag = 2;
  // These flags differ from the {0, 0} that build and reset give, so a reset that leaves spawned
  // alone is caught.
  w.spawned = {1, 0};
  w.unported_keys = {0x5A236};
  w.coordinate_mask = 0x0FF0;
  // The comma sets both fields of each slot, and the loop touches every slot, so no slot still
  // equals a default slot.
  for (ObjectSlot& s : w.slots) s.state = kSlotActive, s.anim = 7;
  w.slot_hidden.fill(1);
  for (ObjectSlot& s : w.room_table) s.anim = 9;
  w.view = scrambled<ViewState>();
  w.scan = scrambled<StreamScan>();
  w.band = scrambled<WideBand>();
  w.snapshot = scrambled<PlayerSnapshot>();
  w.clock = scrambled<FrameClock>();
  w.setup = scrambled<LevelSetup>();  // level 0x5A: the _b tables
  w.counts = scrambled<SlotCounts>();
  w.run = scrambled<RunState>();
  w.pending = scrambled<PendingRequests>();
  w.mailbox = scrambled<Mailbox>();
  w.requests = scrambled<Requests>();
  w.boss = scrambled<BossBytes>();
  w.room = scrambled<RoomState>();
  w.defeat_count = 0x12;
  w.room_sprite_cells = {{1, 2, 3, 4}};
  w.room_draw_words = {0x01020304};
  w.frame_inputs = scrambled<LevelFrameInputs>();
  return w;
}

// Multi-byte fields are stored high byte first: set_x(0x1234) puts 0x12 at byte 0 and 0x34 at byte
// 1, and the link 0xAB08 fills bytes 6 and 7.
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
  s.byte(27) = 2;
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
  // knocked() reads byte 27, and the extents are signed: 0xF8 reads as -8 at the top, and the
  // fourth extent, 0x06, reads as 6 on the right.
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
  EXPECT_EQ(w.view.camera_x, 0x150);
  EXPECT_EQ(w.scan.prev_camera_x, 0x150);
  // Traced: 0x150 + 112 = 0x1C0, masked with 0xF8 gives 0xC0, so the spawn column is 0xFFC0.
  EXPECT_EQ(w.scan.spawn_column, 0xFF00 | ((0x150 + 112) & 0xF8));
  EXPECT_EQ(w.clock.frame_parity, 1);
  EXPECT_EQ(w.run.current_slot, 0xAD00);
  EXPECT_EQ(w.snapshot.speed, 0x80);
  EXPECT_EQ(w.coordinate_mask, 0x0FFF);

  // These lines move state away from what build left, including level-wide values that reset is
  // expected to keep.
  w.setup.level = 10;
  w.clock.frame_count = 5;
  w.records[0].mode_flag = 2;
  w.spawned[0] = 1;
  w.slots[4].state = kSlotActive;
  w.scan.cursor = 6;
  w.pending.kick_guard = 1;
  w.mailbox.kill_chain = 3;
  w.requests.music_request.set(4);
  w.defeat_count = 0x12;
  w.reset();
  EXPECT_EQ(w.records[0].mode_flag, 1);
  EXPECT_EQ(w.spawned, (std::vector<std::uint8_t>{0, 0}));
  EXPECT_EQ(w.slots[4].state, kSlotEmpty);
  EXPECT_EQ(w.scan.cursor, 0u);
  EXPECT_EQ(w.scan.prev_camera_x, 0);
  EXPECT_EQ(w.run.current_slot, 0);
  EXPECT_EQ(w.pending.kick_guard, 0);
  EXPECT_EQ(w.mailbox.kill_chain, 0);
  EXPECT_FALSE(w.requests.music_request.present);
  // reset works table_set out again from the setup; for level 10 it comes out as 1.
  EXPECT_EQ(w.setup.table_set, 1);
  EXPECT_EQ(w.clock.frame_count, 5);
  // count_parity is the low bit of the kept frame_count: 5 & 1 = 1.
  EXPECT_EQ(w.clock.count_parity, 1);
  EXPECT_EQ(w.defeat_count, 0x12);  // counted over the whole level
}

TEST(ObjectWorld, ResetClearsOrKeepsEveryGroupWhole) {
  const ObjectWorld before = scrambled_world();
  ObjectWorld w = before;
  w.reset();

  // The level's objects start again from its spawn records.
  EXPECT_EQ(w.records, before.pristine_records);
  EXPECT_EQ(w.spawned, (std::vector<std::uint8_t>{0, 0}));
  EXPECT_EQ(w.slots, ObjectWorld{}.slots);
  // Cleared.
  EXPECT_EQ(w.scan, StreamScan{});
  EXPECT_EQ(w.band, WideBand{});
  EXPECT_EQ(w.snapshot, PlayerSnapshot{});
  EXPECT_EQ(w.counts, SlotCounts{});
  // build leaves current_slot at 0xAD00, but reset leaves it at 0.
  EXPECT_EQ(w.run, RunState{.current_slot = 0});
  EXPECT_EQ(w.pending, PendingRequests{});
  EXPECT_EQ(w.mailbox, Mailbox{});
  EXPECT_EQ(w.requests, Requests{});
  EXPECT_EQ(w.boss, BossBytes{});
  // Kept.
  EXPECT_EQ(w.pristine_records, before.pristine_records);
  EXPECT_EQ(w.unported_keys, before.unported_keys);
  EXPECT_EQ(w.coordinate_mask, before.coordinate_mask);
  EXPECT_EQ(w.slot_hidden, before.slot_hidden);
  EXPECT_EQ(w.room_table, before.room_table);
  EXPECT_EQ(w.view, before.view);
  EXPECT_EQ(w.room, before.room);
  EXPECT_EQ(w.defeat_count, before.defeat_count);  // counted over the whole level
  EXPECT_EQ(w.room_sprite_cells, before.room_sprite_cells);
  EXPECT_EQ(w.room_draw_words, before.room_draw_words);
  EXPECT_EQ(w.frame_inputs, before.frame_inputs);
  // Kept, with the bytes derived from others worked out again.
  LevelSetup setup = before.setup;
  setup.table_set = 1;
  EXPECT_EQ(w.setup, setup);
  FrameClock clock = before.clock;
  clock.count_parity = before.clock.frame_count & 1;
  EXPECT_EQ(w.clock, clock);
}

TEST(ObjectWorld, RoomLoadClearsOrKeepsEveryGroupWhole) {
  const ObjectWorld before = scrambled_world();
  ObjectWorld w = before;
  // After the load the first four slots equal room_table, whose scrambled anims were all 9, so
  // room 1's layout has rewritten both tables.
  w.load_room(1);

  // The room's objects: its layout in the room table, the first four in slots 0..3.
  EXPECT_EQ(w.slots[0].anim, 6);
  EXPECT_EQ(w.slots[3].anim, 7);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(w.slots[i], w.room_table[i]) << i;
  for (std::size_t i = 4; i < ObjectWorld::kSlots; ++i) EXPECT_EQ(w.slots[i], ObjectSlot{}) << i;
  EXPECT_EQ(w.room_table[4], ObjectSlot{});
  EXPECT_EQ(w.room, (RoomState{.number = 1, .room_sprite = 18, .room_timer = 80}));
  EXPECT_EQ(w.boss, (BossBytes{.room_count = 3, .room_health = 6}));
  // Of the scan, only stream_off ends up nonzero, at 1; every other field of the scrambled scan is
  // cleared.
  StreamScan scan;
  scan.stream_off = 1;
  EXPECT_EQ(w.scan, scan);
  // Cleared.
  EXPECT_EQ(w.counts, SlotCounts{});
  EXPECT_EQ(w.run, RunState{.current_slot = 0});
  EXPECT_EQ(w.pending, PendingRequests{});
  // Kept.
  EXPECT_EQ(w.records, before.records);
  EXPECT_EQ(w.spawned, before.spawned);
  EXPECT_EQ(w.unported_keys, before.unported_keys);
  EXPECT_EQ(w.coordinate_mask, before.coordinate_mask);
  EXPECT_EQ(w.slot_hidden, before.slot_hidden);
  EXPECT_EQ(w.view, before.view);
  EXPECT_EQ(w.band, before.band);
  EXPECT_EQ(w.snapshot, before.snapshot);
  EXPECT_EQ(w.mailbox, before.mailbox);
  EXPECT_EQ(w.requests, before.requests);
  EXPECT_EQ(w.defeat_count, before.defeat_count);
  EXPECT_EQ(w.room_sprite_cells, before.room_sprite_cells);
  EXPECT_EQ(w.room_draw_words, before.room_draw_words);
  EXPECT_EQ(w.frame_inputs, before.frame_inputs);
  // Kept, but for the tables and the parity a room starts over with.
  LevelSetup setup = before.setup;
  setup.table_set = 0;
  EXPECT_EQ(w.setup, setup);
  FrameClock clock = before.clock;
  clock.frame_parity = 0;
  EXPECT_EQ(w.clock, clock);
}

// A repeated key is not listed a second time, and note_room_unported appends its own key after the
// keys already noted.
TEST(ObjectWorld, UnportedKeysAreListedOnceInOrder) {
  ObjectWorld w;
  w.note_unported(0x5A236);
  w.note_room_unported();
  w.note_unported(0x5A236);
  EXPECT_EQ(w.unported_keys, (std::vector<std::uint32_t>{0x5A236, 0x0EB0}));
}

}  // namespace
}  // namespace orv2::objects
