#include "core/objects/enemies/room_objects.hpp"

#include <array>

#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

// The bouncing object's path, one step per run: pixels across (in its direction) and down.
constexpr std::array<std::uint8_t, 68> kBounceAcross = {
    1, 2, 2, 2, 3, 3, 1, 1, 3, 3, 2, 2, 2, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2,
    1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 0};
constexpr std::array<std::int8_t, 68> kBounceDown = {
    -4, -4, -3, -2, -2, 1,  0,  0,  1,  2,  2,  3,  4,  4,  4,  4,  4,  4,  -4, -3, -3, -3, -3,
    -3, -2, -2, -1, 0,  0,  0,  0,  1,  2,  2,  3,  3,  3,  3,  3,  4,  -3, -3, -3, -2, -2, -2,
    -1, 0,  0,  0,  0,  1,  2,  2,  2,  3,  3,  3,  -3, -2, -2, -1, 0,  0,  1,  2,  2,  3};
// At the end of the path the last ten steps repeat.
constexpr std::uint8_t kBounceRepeat = 58;
constexpr std::uint8_t kBounceFirstSprite = 0x68;
// A screen_x above this is outside the room on either side (the byte wraps on the left).
constexpr std::uint8_t kRoomRightEdge = 175;

constexpr std::uint8_t kDropStartY = 0x10;

// The object leaves the room: its slot is emptied and the room has one object fewer.
void leave_room(ObjectWorld& world, ObjectSlot& s) {
  s = ObjectSlot{};
  world.counts.slot_changed = 1;
  world.boss.room_count = lo8(world.boss.room_count - 1);
}

}  // namespace

void room_drop(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  const ObjectSlot& head = world.slots[0];
  switch (s.phase) {
    case 0:
      s.screen_x = head.screen_x;
      s.screen_y = kDropStartY;
      s.sprite = run.args.byte_1;
      s.flip_c = 0x10;
      s.phase = 1;
      return;
    case 1:
      if (even_run(world)) s.screen_y = lo8(s.screen_y + 1);
      if (lo8((s.screen_y & 0xF0) + 0x20) != (head.screen_y & 0xF0)) return;
      leave_room(world, s);
      world.boss.room_signal = 1;
      return;
    default:
      world.note_unported(run.key);
  }
}

void bouncing_room_object(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (even_run(world)) {
    std::uint8_t& cycle = s.byte(kByteCycle);
    cycle = lo8(cycle + 1);
    if (cycle == 4) {
      cycle = 0;
      s.sprite = lo8(s.sprite - 3);
    } else {
      s.sprite = lo8(s.sprite + 1);
    }
  }
  std::uint8_t& i = s.byte(kByteStep);
  switch (s.phase) {
    case 0:
      s.phase = (s.flip_b & 0x20) ? 2 : 1;
      s.screen_y = lo8(s.screen_y - 16);
      s.flags = 0x40;
      s.sprite = kBounceFirstSprite;
      s.byte(kByteCycle) = 0;
      return;
    case 1:
    case 2: {
      if (i == kBounceAcross.size()) {
        i = kBounceRepeat;
        return;
      }
      if (i > kBounceAcross.size()) {
        world.note_unported(run.key);
        return;
      }
      const int across = s.phase == 1 ? -kBounceAcross[i] : kBounceAcross[i];
      s.screen_x = lo8(s.screen_x + across);
      if (s.screen_x > kRoomRightEdge) {
        leave_room(world, s);
        return;
      }
      s.screen_y = lo8(s.screen_y + kBounceDown[i]);
      ++i;
      return;
    }
    default:
      world.note_unported(run.key);
  }
}

}  // namespace orv2::objects::enemies
