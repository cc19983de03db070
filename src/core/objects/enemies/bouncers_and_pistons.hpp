#pragma once

// Hazards of the ordinary levels on fixed tracks: the diagonal bouncer, the shy chaser that
// closes in only while the player looks away, the leaper that jumps once and falls out of the
// view, and the piston that moves out and back while the player keeps his distance.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

void diagonal_bouncer(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void shy_chaser(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void leaper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// The row's flag: 0 moves down first, 1 up first.
void piston(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
