#pragma once

// Two zone bosses: the sweeping boss drops into the room and charges out and back, right and
// left in turn, climbing on the way out and sinking on the way back; the volley boss hovers on
// one side, bobbing, fires volleys of two shots (the room objects in slots 1 and 2) and swoops
// to the other side.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::bosses {

void sweeping_boss(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void volley_boss(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void volley_shot(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::bosses
