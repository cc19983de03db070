#pragma once

// Where the player and the objects meet: the contact pass at the start of every object step,
// and the kick push after a kicked object's run.

#include <cstdint>

#include "core/level_docs/layout_view.hpp"
#include "core/objects/object_slot.hpp"
#include "core/objects/object_world.hpp"

namespace orv2::objects {

// hit bits: written by the contact tests, read by ObjectWorld::process_hit on the next run.
inline constexpr std::uint8_t kHitStomped = 0x01;
inline constexpr std::uint8_t kHitProjectile = 0x02;
inline constexpr std::uint8_t kHitInvincible = 0x04;
inline constexpr std::uint8_t kHitStoodOn = 0x08;
inline constexpr std::uint8_t kHitTouched = 0x10;
inline constexpr std::uint8_t kHitFromBelow = 0x20;

// flags classes.
inline constexpr std::uint8_t kFlagsPickup = 0x80;  // flags & 0x7F is the item kind
inline constexpr std::uint8_t kFlagsPlatform = 0x20;
inline constexpr std::uint8_t kFlagsKickable = 0x06;  // exactly this value
inline constexpr std::uint8_t kFlagsHurts = 0x40;     // this or more hurts on side contact

// The slot's contact mask: the item kind of a pickup, the stomp and platform bits otherwise.
inline std::uint8_t contact_mask(std::uint8_t flags) {
  return (flags & kFlagsPickup) ? (flags & 0x7F) : (flags & 0x63);
}

// True when, in a wide view outside room mode, (x, y) is more than 95 pixels from (cx, cy) on
// either axis: such objects take no part in contact tests.
bool beyond_contact_window(const ObjectWorld& world, std::uint16_t x, std::uint16_t y, std::uint16_t cx,
                           std::uint16_t cy);

// The player against every slot: stomps, side hits, shields, stars, platforms and pickups.
void run_contact_pass(ObjectWorld& world, const level_docs::LayoutView& layout);

// Pushes a kicked object 16 pixels in the facing direction; a wall stops it and starts it
// sliding the other way as a hazard.
void kick_push(WorkingSlot& copy, ObjectWorld& world, std::uint8_t facing,
               const level_docs::LayoutView& layout);

}  // namespace orv2::objects
