#pragma once

// Enemies that move along the ground of the ordinary levels: the hopping and ledge walkers,
// walkers that drop to the ground first, walkers that charge, hide or take off when the player
// comes near, a swimmer that keeps to open metatiles, and walkers built on the shared walks.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

// Hops along the ground all the time, turning at walls and to the player every fourth landing.
void hopping_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Walks off ledges and falls, on even counts.
void ledge_walker_behaviour(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Falls to the ground, then patrols (byte_1 the contact class, flag: second palette).
void drop_then_walk(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Two pixels per even run, turning at walls.
void fast_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Patrols; closes up when the player comes within 31 pixels, opens again and walks on.
void hiding_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// One pixel every run, turning where its look-ahead meets a wall (flag 0) or no ground (flag 1).
void turning_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Patrols; charges 24 pixels when the player comes within 35 pixels.
void charger(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Walks; at the end of the ground or a wall it rises, flies to the player and lands again.
void walker_that_takes_off(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Waits looking about; swims at the player when near, turning at walls.
void swimmer(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Walks left for ever with a three-picture cycle.
void left_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Hops like the hopping walker, facing left and blinking slowly.
void slow_blinking_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Walks off ledges every run with a four-picture cycle.
void four_picture_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
