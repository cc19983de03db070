#pragma once

// Walkers that turn at ledges or pause, a walker that drops to the ground first, walkers built on
// the ledge walk and the hop, enemies that stand and fire or throw at intervals, a walker that
// stops to fire at the player, and the shots they create.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

// Patrols, turning at walls and where the ground ends.
void ledge_turning_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Walks 48 pixels, pauses 16 runs, walks on; turns only at walls (byte_1 its contact class,
// flag 1: a blinking picture instead of the walk cycle).
void pausing_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Falls to the ground, then patrols (byte_1 its contact class).
void dropping_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Walks a leg, aims at the player, fires a shot and walks back.
void walking_shooter(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Walks off ledges on even counts (flag 1: in the second palette).
void walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Hops along, its picture turning every eighth count.
void turning_hopper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Faces the player, fires, recoils (flag 0: fires at once; flag 1: waits 24 runs first).
void shooter(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Patrols and throws a shot every 88 runs, stepping back after each throw.
void thrower(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// A shot that climbs away one pixel up and two across per even run.
void rising_shot(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// A shot that grows slowly, then flies two pixels per run.
void accelerating_shot(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
