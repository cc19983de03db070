#pragma once

// Mines that appear flashing where they were placed and then slide away, leftward or rightward,
// until they leave the picture; then they are parked back at their origin.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

// Flashes for 32 runs, then slides two pixels per run (flag 0 left, flag 1 right).
void flashing_mine(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
