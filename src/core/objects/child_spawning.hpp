#pragma once

// How behaviours create objects of their own, and the defeat count with its reward: every
// hundredth defeat in a level drops a moneybag at the camera.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/objects/object_slot.hpp"
#include "core/objects/object_world.hpp"

namespace orv2::objects {

// The moneybag of the hundredth defeat.
inline constexpr std::uint8_t kMoneybagAnim = 0x1A;
inline constexpr std::uint8_t kMoneybagSprite = 0x1C;
inline constexpr std::uint8_t kMoneybagSound = 8;

// Spawns the world's spawn request as a parked child of the object being run (its position and
// record_flags from the copy, its link the current slot's address with the low nibble cleared)
// into the first empty slot. The request is cleared either way; returns the slot, if any.
std::optional<std::size_t> spawn_dynamic(ObjectWorld& world, const ObjectSlot& current);

// Counts one defeat in BCD; the hundredth (99 -> 00) spawns the moneybag at the camera and
// requests sound 8, also when no slot is free for the moneybag. The moneybag keeps the
// record_flags of the empty slot it fills and links to the running slot.
void moneybag_reward(ObjectWorld& world);

}  // namespace orv2::objects
