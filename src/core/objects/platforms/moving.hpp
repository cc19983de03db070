#pragma once

// Platforms that travel along fixed paths and carry the player: up and down, to and fro,
// diagonally, around a square, along a sawtooth track, and a vertical shuttle that pauses at
// each end.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::platforms {

// Up and down; the row's byte_1 is the first leg (later legs are twice as long).
void up_and_down(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// To and fro; byte_1 is the first leg, flag 1 the animated variant.
void side_to_side(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void diagonal_down_left(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void diagonal_up_left(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void square_loop(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void sawtooth_track(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
void vertical_shuttle(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::platforms
