#pragma once

// Small moves of the object fliers, hoppers and items share: shifting the origin by a signed
// number of pixels (16-bit wrap), turning round, and the player's 8-bit distance tests.

#include <cstdint>
#include <cstdlib>

#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_slot.hpp"
#include "core/objects/object_world.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

// flip_b bit 5: the object faces right.
inline constexpr std::uint8_t kFacesRight = 0x20;

inline void shift_x(ObjectSlot& s, int dx) {
  s.set_x(lo16(s.x() + dx));
}
inline void shift_y(ObjectSlot& s, int dy) {
  s.set_y(lo16(s.y() + dy));
}

// Phase 1 (left) and 2 (right) swap and the picture mirrors.
inline void turn_round(ObjectSlot& s) {
  s.phase ^= 3;
  s.flip_b ^= kFacesRight;
}

// The player's 8-bit distance lies within -reach..reach.
inline bool player_within(const ObjectWorld& world, const ObjectSlot& s, int reach) {
  return std::abs(int{distance_8bit(world, s)}) <= reach;
}

}  // namespace orv2::objects::enemies
