#pragma once

// Fliers that follow fixed curves and never look at the terrain: the loop flier's S-shaped
// loop, two wave fliers, the pendulums and the square patrol.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

// Flies an S-shaped loop of eight legs, 24 pixels sideways each.
void loop_flier(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Flies straight ahead, one pixel per even run, on a wave 16 pixels up and down.
void gentle_wave_flier(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Flies two pixels per even run on a wave of 61 pixels up and down.
void steep_wave_flier(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Swings like a pendulum (flag 0: 56 pixels either way, flag 1: 40 pixels).
void pendulum(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Patrols a square of 48 pixels, clockwise when the player was to its right at the start.
void square_patrol(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
