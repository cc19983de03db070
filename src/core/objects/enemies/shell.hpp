#pragma once

// Shells: a kicked shell spins along the ground, bounces off walls, falls off ledges and knocks
// out every object it meets; a carried shell rides in front of the player until it is thrown,
// bursts against an object or a ceiling, or is dropped in a pipe; a reviving shell lies still
// and, untouched, turns back into its walker. Two more shells lie as pickups until the player
// touches them and then spin in place, harmless.

#include <cstdint>

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

// flags of a moving shell: it hurts, and other moving shells pass through it.
inline constexpr std::uint8_t kMovingShellFlags = 0x5F;

// Marks every slot the shell overlaps as hit from below (and sets the world's shell_hit).
// Slots are taken as stored: the running shell's own slot as it was before this run.
void shell_strike(ObjectWorld& world, const ObjectSlot& shell);

void kicked_shell(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void carried_shell(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void reviving_shell(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// A pickup of kind 6 until touched, then a harmless spinning shell.
void pickup_shell(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// A pickup of kind 7 until touched; absent once the player has the checkpoint.
void checkpoint_pickup_shell(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
