#pragma once

// The flying platform: flies to and fro between walls with a gentle bob, carrying the player.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::platforms {

void flying_platform(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::platforms
