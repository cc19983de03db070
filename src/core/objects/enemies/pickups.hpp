#pragma once

// Pickups that move: the star that sinks into the level from above, a pickup that rises out of
// the ground when the player comes near, items that rise out of their place (or wait hidden) and
// a pop-up that rises flashing and vanishes.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

// Starts 56 pixels above its place and sinks one pixel per run, flashing; pickup of kind 4.
void falling_star(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Grows out of the ground when the player is within 47 pixels, then floats up until touched.
void rising_pickup(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Rises 8 pixels out of its place, or waits hidden as a pickup (flag 1: flashing).
void emerging_pickup(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Rises 32 pixels in 16 runs, flashing, then is removed.
void rising_popup(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
