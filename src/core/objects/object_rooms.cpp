#include "core/objects/object_rooms.hpp"

#include "core/objects/slot_bytes.hpp"

namespace orv2::objects {

namespace {

// Noted when a room number has no layout of its own (it gets the default one).
constexpr std::uint32_t kRoomOutOfRangeKey = 0x8DFD;
constexpr std::size_t kRoomsWithLayouts = 9;  // rooms 0..8; 8 is the default layout itself
constexpr std::uint8_t kRoomHealth = 6;
constexpr std::uint8_t kRoomTimer = 80;

// Each object: anim, screen_y, screen_x, sprite, state, flip_a, flags. Each room: its head
// object, its further objects, how many of them, the boss's health, room_sprite.
// clang-format off
constexpr std::array<RoomLayout, kRoomsWithLayouts> kRoomLayouts = {{
    {{ 1, 0x7C, 0x58,  2, 0, 0x00, 0}, {{{ 2, 0x81, 0x58,  6, 0, 0, 0x00}}}, 1, kRoomHealth,  1},
    {{ 6, 0x70, 0x98, 14, 0, 0x00, 0}, {{{ 7, 0x84, 0x38, 19, 0, 0, 0x20},
                                         { 8, 0x74, 0x58, 19, 0, 0, 0x20},
                                         { 7, 0x84, 0x78, 19, 0, 0, 0x20}}}, 3, kRoomHealth, 18},
    {{12, 0x40, 0x58, 30, 0, 0x00, 0}, {{{11, 0x60, 0x88, 30, 6, 0, 0x00},
                                         {10, 0x60, 0x28, 30, 6, 0, 0x00}}}, 2, kRoomHealth, 42},
    {{14, 0x90, 0x58, 44, 0, 0x80, 0}, {{{15, 0x50, 0xD0, 14, 0, 0, 0x00},
                                         {15, 0x50, 0xD0, 14, 0, 0, 0x00}}}, 2, kRoomHealth, 48},
    {{16, 0x30, 0x90, 52, 0, 0x00, 0}, {{{17, 0x30, 0x90, 14, 0, 0, 0x00},
                                         {18, 0x40, 0x98, 14, 0, 0, 0x00}}}, 2, kRoomHealth, 54},
    {{19, 0x40, 0xB0, 66, 0, 0x80, 0}, {{{13, 0xD0, 0xD0,  9, 0, 0, 0x00}}}, 1, kRoomHealth, 72},
    {{20, 0x68, 0x90, 80, 0, 0x00, 0}, {{{21, 0x38, 0xA0, 96, 0, 0, 0x00}}}, 1, kRoomHealth, 82},
    {{23, 0x88, 0x90, 76, 0, 0x00, 0}, {{{24, 0x38, 0xA0, 96, 0, 0, 0x00}}}, 1, kRoomHealth, 82},
    // Room 8 and any other: the default layout.
    {{26, 0x88, 0x90, 83, 0, 0x00, 0}, {},                                   0, kRoomHealth, 99},
}};
// clang-format on

ObjectSlot room_slot(const RoomObject& o) {
  ObjectSlot s;
  s.anim = o.anim;
  s.state = o.state;
  s.screen_y = o.screen_y;
  s.screen_x = o.screen_x;
  s.sprite = o.sprite;
  s.flip_a = o.flip_a;
  s.flags = o.flags;
  return s;
}

}  // namespace

const RoomLayout& room_layout(std::uint8_t room) {
  return kRoomLayouts[room < kRoomsWithLayouts ? room : kRoomsWithLayouts - 1];
}

void ObjectWorld::load_room(std::uint8_t number) {
  if (number >= kRoomsWithLayouts) note_unported(kRoomOutOfRangeKey);
  scan = {};
  scan.stream_off = 1;
  counts = {};
  run = RunState{.current_slot = 0};
  pending = {};
  clock.frame_parity = 0;
  setup.table_set = 0;
  boss = {};
  room = {};
  slots = {};
  room_table = {};

  const RoomLayout& layout = room_layout(number);
  room.number = number;
  room.room_sprite = layout.sprite;
  room.room_timer = kRoomTimer;
  boss.room_count = layout.further_count;
  boss.room_health = layout.health;
  room_table[0] = room_slot(layout.head);
  for (std::size_t i = 0; i < layout.further_count; ++i) room_table[i + 1] = room_slot(layout.further[i]);
  // Room objects are placed by their screen bytes; their level x and y stay 0.
  for (std::size_t i = 0; i < 4; ++i) slots[i] = room_table[i];
}

}  // namespace orv2::objects
