#pragma once

// Small ground movers: a runner that hops forward until something blocks it and then vanishes,
// a walker that stops every 48 pixels to pop up where the space above is open, and an item that
// rises out of a block and then walks off ledges.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

void bouncing_runner(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void popup_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void emerging_item(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
