#pragma once

// The circuit boss runs a fixed circuit of 29 legs around the room, partly in front of and
// partly behind the scenery, with waits at three points.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::bosses {

void circuit_boss(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::bosses
