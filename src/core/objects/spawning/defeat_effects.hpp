#pragma once

// Short-lived behaviours that end an object as defeated, and the object that spawns whatever
// child request is pending.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::spawning {

// A defeated body flips over, rises 16 pixels and falls out of the picture (counts a defeat).
void tumble(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Shows in the second palette for 32 runs, then despawns as defeated.
void timed_vanish(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Flashes harmlessly for 48 runs, then bursts (hurting) and despawns as defeated.
void flash_and_burst(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Spawns the pending spawn request every run.
void spawn_pending_request(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::spawning
