#pragma once

// Platforms on fixed paths of the ordinary levels: an object circling 80 pixels across, two
// diagonal rides that start when boarded and return to their origin, and a horizontal shuttle
// that pauses at each end.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::platforms {

void circling_object(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// The row's flag: 0 rides rightwards, 1 leftwards.
void diagonal_ride(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void horizontal_shuttle(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::platforms
