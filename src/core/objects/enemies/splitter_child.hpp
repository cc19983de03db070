#pragma once

// Objects that follow a parent slot: the rider that sits on top of its parent and the splitter
// child that hangs below it and goes when the parent goes. The parent is the slot the object's
// link names; a link to a spawn record gives no parent.

#include <optional>

#include "core/objects/behaviour.hpp"

namespace orv2::objects::enemies {

// The slot index the link names, when it names a slot.
std::optional<std::size_t> parent_slot(const ObjectSlot& s);

// Sits 24 pixels above its parent.
void rider(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);
// Hangs 20 pixels below its parent; removed in the run it finds the parent no longer active.
void splitter_child(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run);

}  // namespace orv2::objects::enemies
