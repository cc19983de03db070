#pragma once

// How a platform moves the player who stands on it: the moves of one frame add up in the
// mailbox's carry_x and carry_y (two platforms under the player move them by the sum), and a
// sideways carry can settle the camera through its nudge bytes.

#include <cstdint>
#include <cstdlib>

#include "core/objects/object_contact.hpp"
#include "core/objects/object_slot.hpp"
#include "core/objects/object_world.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::platforms {

// The player stands on the object this frame (hit bit 3).
inline bool stood_on(const ObjectSlot& s) {
  return (s.hit & kHitStoodOn) != 0;
}

// carry_x += dx, starting from the player's x when no platform carried them yet this frame.
inline void carry_player_x(ObjectWorld& w, int dx) {
  const std::uint16_t from = w.mailbox.carry_x.present ? w.mailbox.carry_x.value : w.snapshot.player_x;
  w.mailbox.carry_x.set(lo16(from + dx));
}
// carry_y += dy the same way; a zero step still marks carry_y present.
inline void carry_player_y(ObjectWorld& w, int dy) {
  const std::uint16_t from = w.mailbox.carry_y.present ? w.mailbox.carry_y.value : w.snapshot.player_y;
  w.mailbox.carry_y.set(lo16(from + dy));
}
// The camera follows a sideways carry unless the player runs against it: rightwards while the
// player's speed byte is 0x80 (standing) or more, leftwards while it is 0x80 or less.
inline void nudge_camera(ObjectWorld& w, int dx) {
  if (dx > 0 && w.snapshot.speed >= 0x80) w.view.camera_nudge_right = lo8(w.view.camera_nudge_right + dx);
  if (dx < 0 && w.snapshot.speed <= 0x80) w.view.camera_nudge_left = lo8(w.view.camera_nudge_left - dx);
}
// An x carry with the camera nudge; nothing for a zero step.
inline void carry_player_x_nudged(ObjectWorld& w, int dx) {
  if (dx == 0) return;
  carry_player_x(w, dx);
  nudge_camera(w, dx);
}

}  // namespace orv2::objects::platforms
