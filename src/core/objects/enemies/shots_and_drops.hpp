#pragma once

// Short-lived and one-way objects: two kinds of shot, the knocked-off body that falls out of the
// picture, objects that drop when the player comes near (a shaking faller, a crusher that climbs
// back), an egg that lands and hatches, and a sliding item that leaves a companion behind.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

// Flies up-left, up-right, or flat two pixels left or right, as its facing bits say.
void four_way_shot(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Flies two pixels sideways and one up or down per run.
void sloped_shot(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Flips over, rises 16 pixels, falls out of the picture and is parked back at its origin.
void knocked_off_body(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Shakes when the player comes within 55 pixels, then falls at double speed.
void shaking_faller(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Drops to the ground when the player comes within 47 pixels and climbs back to the ceiling.
void dropping_crusher(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Falls, rests, shakes and hatches into animation 62.
void egg(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Leaves a companion, slides away from the player and falls off edges.
void sliding_item(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
