#pragma once

// The behaviours that are a few lines long: inert objects, pickups that set their kind, the
// boss-room object placement and reset, and the one-time phase switch.

#include "core/objects/behaviour.hpp"

namespace orv2::objects {

// Does nothing (the console routine is a bare return).
void inert(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// After a defeat in a boss room: places the next room object once.
void place_next_room_object(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// After a defeat in a boss room: puts the room object back to its start.
void reset_room_object(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Pickups of a fixed kind: flags = 0x80 | byte_1.
void fixed_pickup(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// A pickup whose kind follows its animation: flags = anim + 0x66.
void anim_pickup(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// The same, flashing every fourth frame count.
void flashing_anim_pickup(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Once: phase 1 and flags 0x10 (flips to the neighbouring animation when bumped).
void phase_switch_once(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

// The flash toggle of many behaviours: flip_c ^= 16, or ^= 8 in the colour edition.
inline void flash_toggle(const ObjectWorld& world, ObjectSlot& s) {
  s.flip_c ^= world.setup.vivid != 0 ? 8 : 16;
}

}  // namespace orv2::objects
