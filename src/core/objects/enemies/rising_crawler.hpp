#pragma once

// A crawler that climbs 16 pixels out of the ground behind the background, then hops along it.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

void rising_crawler(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
