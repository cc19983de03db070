#pragma once

// Hopping enemies: the hopper that hops along and shuffles towards a nearby player, the double
// hopper that hops in place and releases a child, and the thrown hopper that hops once towards
// the player and vanishes.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

// Hops along the ground, turning at walls and after three landings; shuffles after each landing
// while the player is near.
void hopper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Two hops in place, then stands, releases a child and hops again.
void double_hopper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Hops 16 pixels up towards the player, lands and vanishes 16 runs later.
void thrown_hopper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
