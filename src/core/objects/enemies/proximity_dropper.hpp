#pragma once

// The proximity dropper: hangs until the player comes within 47 pixels, drops to the floor and
// climbs back to hang again.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

void proximity_dropper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
