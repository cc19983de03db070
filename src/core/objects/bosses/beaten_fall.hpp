#pragma once

// The end of every zone boss: the beaten boss (anim 3 after its flicker-out) turns upside down,
// hops and drops out of the room; then the room counts as cleared (defeat_mode 2) and the
// reward object appears.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::bosses {

void beaten_fall(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::bosses
