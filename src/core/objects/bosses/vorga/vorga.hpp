#pragma once

// The battle with Vorga, the last boss, in three phases, each a behaviour of its own: on foot
// with jumps that shake the room, in flight with dives, and on foot again throwing and leaping.
// The first two phases end by running off the room and handing the battle on to the next
// object; the last ends the room.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::bosses::vorga {

void vorga_phase1(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void vorga_phase2(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void vorga_final(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::bosses::vorga
