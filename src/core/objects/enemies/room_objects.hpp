#pragma once

// Objects of the boss rooms that come and go on their own: drops that fall from the top of the
// room until they reach the head object's row, and an object that bounces across the room.
// They move in screen coordinates like every room object.

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

// Falls from the top of the room above the head object (byte_1 its picture) and ends a row of
// 16 pixels above the head object's, signalling the room.
void room_drop(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Bounces across the room along a fixed path until it leaves on either side.
void bouncing_room_object(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
