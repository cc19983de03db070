#pragma once

// The floating boss rises and sinks in swings across the room and, at the top of a swing,
// launches one of its two homing shots (the room objects in slots 1 and 2), which drop, then
// fly sideways while closing in on the player's height.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::bosses {

void floating_boss(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void homing_shot(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::bosses
