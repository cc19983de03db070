#pragma once

// Fliers that follow the player or the terrain rather than a fixed curve: the zigzag flier, the
// swooper, the phantom that shows up round its spawn point and chases the player, the bird that
// flies off when the player comes near, and the floater that sways down and bounces up again.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

// Bobs 23 pixels up and down while drifting sideways, turning after every full bob.
void zigzag_flier(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Sweeps 40 pixels sideways and 21 up or down, then waits and aims at the player.
void swooper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Shows up at one of eight spots round its spawn point, then chases the player (byte_1 its
// chasing picture, byte_2 the runs before the chase).
void phantom(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Perches until the player is within 23 pixels, then flies off away from the player.
void fleeing_bird(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Sways left and right while sinking; bounces 64 pixels up where it lands.
void swaying_floater(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
