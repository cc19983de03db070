#pragma once

// Boss-room objects that take no hits: the finale riser that rises, tumbles and flies off the
// top of the room to end the level, the quake dropper that creeps along the ceiling and falls
// when the room shakes, and the ceiling hopper that drops on a player passing beneath it.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::bosses {

// The finale riser; flag 0 spins and places a companion, flag 1 waits eight runs and flaps.
void finale_riser(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Creeps along the ceiling, turning at both edges, until Vorga's landing shakes it loose.
void quake_dropper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Bobs along the ceiling and drops when the player is within 7 pixels across.
void ceiling_hopper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::bosses
