#pragma once

// The asset kit's "objects.json": four enemy families that the engine runs (a walker, a hopper,
// a flier and a fast walker), a power-up that rises out of its block, the defeat and pickup
// vanishing, the pictures of every object and of every player frame a level draws, and the
// boss room (tests/support/kit_boss.hpp).

#include <cstdint>

#include "core/level_docs/object_tables.hpp"

namespace orv2::test {

// Animation indices of the kit's objects (a spawn record's kind).
namespace kit_anims {
inline constexpr std::uint8_t kDefeated = 0x00;  // a beaten enemy, vanishing
inline constexpr std::uint8_t kWalker = 0x01;    // walks, turns at walls and ledges; stompable
inline constexpr std::uint8_t kHopper = 0x02;    // hops along; stompable
inline constexpr std::uint8_t kFlier = 0x03;     // flies in waves; hurts, cannot be stomped
inline constexpr std::uint8_t kFastWalker = 0x04;  // walks fast; stompable
inline constexpr std::uint8_t kCollected = 0x10;   // a touched pickup, vanishing
inline constexpr std::uint8_t kGrowItem = 0x11;    // hidden in a block; makes the player large
inline constexpr std::uint8_t kFireItem = 0x12;    // what the grow item is for a large player
}  // namespace kit_anims

// The tables: both table sets alike, 242 player frames, 256 object sprites.
level_docs::ObjectTables kit_object_tables();

}  // namespace orv2::test
