#pragma once

// Swings that ease out to a stop 32 pixels from their spawn point and speed up on the way back,
// vertically or horizontally.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

// The row's flag: 0 swings y, 1 swings x.
void eased_swing(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
