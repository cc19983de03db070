#pragma once

// Platforms that stand still until the player lands on them: a sinking platform, two lifts, a
// drifting raft, trap platforms that spring up and stamp, and a crumbling platform.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::platforms {

void sinking_platform(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void rising_lift(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void tall_lift(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void drifting_raft(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// The row's byte_1 is the jump to the left when the trap springs.
void trap_platform(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void crumbling_platform(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::platforms
