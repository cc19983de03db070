#pragma once

// Objects that end after a fixed time: one vanishes as a defeat, the other turns back into the
// animation before it (or, in easy mode, simply goes).

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

// Harmless for 32 runs, then removed as a defeat (counted towards the moneybag).
void counted_vanish(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// After 56 runs becomes the previous animation again; in easy mode it is removed instead.
void timed_turn_back(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
