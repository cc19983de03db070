#pragma once

// Small moves of the object fliers, hoppers and items share: shifting the origin by a signed
// number of pixels (16-bit wrap), turning round, and the player's 8-bit distance tests.

#include <array>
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

// Picture steps base, base+1, base+2, base+3.
inline constexpr std::array<std::int8_t, 4> kFourPictureCycle = {-3, 1, 1, 1};

// Advances the four-step picture cycle of byte 26 and the sprite with it. A counter past the
// cycle is reported under `key`: false, and the run ends.
inline bool four_step_cycle(ObjectWorld& world, ObjectSlot& s, const std::array<std::int8_t, 4>& steps,
                            std::uint32_t key) {
  std::uint8_t& cycle = s.byte(kByteCycle);
  if (cycle > 3) {
    world.note_unported(key);
    return false;
  }
  cycle = lo8((cycle + 1) & 3);
  s.sprite = lo8(s.sprite + steps[cycle]);
  return true;
}

// The player's 8-bit distance lies within -reach..reach.
inline bool player_within(const ObjectWorld& world, const ObjectSlot& s, int reach) {
  return std::abs(int{distance_8bit(world, s)}) <= reach;
}

}  // namespace orv2::objects::enemies
