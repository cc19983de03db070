#pragma once

// Platforms of the ordinary levels: one that falls some time after it is first stood on, and
// one that slides to and fro carrying the player.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::platforms {

void falling_platform(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void sliding_platform(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::platforms
