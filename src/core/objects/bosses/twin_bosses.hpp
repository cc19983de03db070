#pragma once

// The twin bosses and the bounding boss: they wait, jump into the room, then travel back and
// forth along the floor (row 144), turning at columns 16 and 160 and getting faster as their hit
// points drop, until they are beaten and flicker out.

#include <cstdint>
#include <span>

#include "core/objects/behaviour.hpp"

namespace orv2::objects::bosses {

// The twin boss; flag 0 starts when the level time runs out and walks, flag 1 starts once it is
// the last room object and hops. Its own hit points are its `state` byte.
void twin_boss(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Starts once the room has no other object and hops; its health is the room's.
void bounding_boss(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

// One step of the jump-in arc: rising over the short rise table, then falling over the profile
// to the floor, where a boss still jumping in starts travelling right. False when the profile
// is too short or the index lies beyond its table (the caller reports).
bool twin_boss_arc(ObjectSlot& s, std::span<const std::uint8_t> profile);

}  // namespace orv2::objects::bosses
