#pragma once

// The bobbing pacer: a pacer whose picture bobs through eight steps, upside down for half of them.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

void bobbing_pacer(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
