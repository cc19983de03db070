/*
 * Per-run object behaviours that each edit the working copy of one slot. Two are gated on
 * defeat_mode 2: the boss-room placement and the reset. Three pickups write their kind into flags,
 * one switches phase a single time, and inert leaves the copy as it is.
 */
#include "core/objects/simple_behaviours.hpp"

#include "core/objects/slot_bytes.hpp"

namespace orv2::objects {

namespace {

// defeat_mode 2: the room's boss was beaten.
constexpr std::uint8_t kRoomCleared = 2;

}  // namespace

void inert(ObjectWorld&, WorkingSlot&, const BehaviourContext&) {}

void place_next_room_object(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  ObjectSlot& s = copy.slot;
  // Phase 0 is the gate: once it is set to 1 below, later runs return here, so the object is
  // placed one time per defeat.
  if (s.phase != 0 || world.counts.defeat_mode != kRoomCleared) return;
  s.sprite = 7;
  s.phase = 1;
  s.flags = 0;
  // The pending request is filled before spawn_room_object runs.
  world.pending.spawn_anim = 0x04;
  world.pending.spawn_sprite = 0x09;
  world.spawn_room_object(copy);
}

void reset_room_object(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  if (world.counts.defeat_mode != kRoomCleared) return;
  ObjectSlot& s = copy.slot;
  s.anim = 4;
  s.screen_y = 0x90;
  s.screen_x = 0x58;
  s.sprite = 9;
  s.phase = 0;
  s.byte(kByteStep) = 0;
  s.flags = 0;
}

void fixed_pickup(ObjectWorld&, WorkingSlot& copy, const BehaviourContext& run) {
  copy.slot.flags = static_cast<std::uint8_t>(0x80 | run.args.byte_1);
}

void anim_pickup(ObjectWorld&, WorkingSlot& copy, const BehaviourContext&) {
  // lo8 keeps the sum in a byte: anim 0xA0 gives 0x106, which is stored as 0x06.
  copy.slot.flags = lo8(copy.slot.anim + 0x66);
}

void flashing_anim_pickup(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  if ((world.clock.frame_count & 3) == 0) flash_toggle(world, copy.slot);
  copy.slot.flags = lo8(copy.slot.anim + 0x66);
}

void phase_switch_once(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  world.counts.slot_changed = 1;
  if (copy.slot.phase == 0) {
    copy.slot.phase = 1;
    copy.slot.flags = 0x10;
  }
}

}  // namespace orv2::objects
