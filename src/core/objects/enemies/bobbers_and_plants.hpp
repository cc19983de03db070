#pragma once

// Hazards that shuttle on a fixed stroke: the vertical bobber, the horizontal shuttle, and the
// two pipe plants that rise out of cover and sink back (one of them fires at the player).

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

// Swings 48 pixels up and down, slowing at each end; its first quarter goes towards the player.
void vertical_bobber(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Rises 24 pixels out of cover, waits, sinks back and waits again.
void pipe_plant(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Patrols a fixed stretch, flashing for a while after each turn.
void horizontal_shuttle(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Rises 32 pixels out of a pipe unless the player stands close, fires once and sinks back.
void firing_pipe_plant(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
