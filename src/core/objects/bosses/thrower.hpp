#pragma once

// The thrower boss's fight: the boss shows up on one side of the room, throws an object along
// one of four paths and vanishes; a landed object raises one of three pillars that lift the
// player. byte_1 of a pillar's row is its floor row, byte_2 its rise, flag 1 the middle pillar.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::bosses {

void thrower_boss(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void thrown_object(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void pillar(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::bosses
