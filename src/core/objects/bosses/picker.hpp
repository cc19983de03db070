#pragma once

// The picker: a room object that drops from above, walks along the room floor to the player's
// column, grabs, lifts 48 pixels and lets go, then rests until another room behaviour changes
// its picture away from the resting one.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::bosses {

void picker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::bosses
