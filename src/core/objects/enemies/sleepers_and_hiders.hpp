#pragma once

// Enemies that lie low until the player comes: the sleeper that is a platform until it wakes and
// walks off, the flashing walker that stops now and then to stare at the player, and the
// ambusher that hides behind the scenery until the player has passed.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

// A platform until the player comes within 64 pixels; shakes, wakes and walks off, falling off
// ledges and never turning.
void sleeper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Walks flashing and stops to stare at the player whenever the divider byte is a multiple of 64.
void flashing_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Waits behind the scenery while the player is within 39 pixels, then creeps out and rushes off.
void ambusher(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
