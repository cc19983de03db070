#pragma once

// Hazards that move back and forth along a fixed line without looking at the terrain: the
// horizontal and vertical pacers, a bobber that starts when the player comes near, a creature
// that wobbles and hides, and a piston that extends in steps.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

void pacer(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void vertical_pacer(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void pausing_vertical_pacer(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void near_bobber(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void wobbling_hider(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void extending_piston(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
