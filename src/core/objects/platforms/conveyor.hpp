#pragma once

// The conveyor belt: it stands still and pushes the player who stands on it to the right.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::platforms {

void conveyor(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::platforms
