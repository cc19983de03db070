// What a contact does to the object: the hit processing at the start of its run, bumps from
// below, the player's projectiles, and the debug panel's view of the contact boxes.

#include "core/objects/child_spawning.hpp"
#include "core/objects/object_contact.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/object_tables_lookup.hpp"
#include "core/objects/object_world.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects {

namespace {

// Sound numbers written to requests.sfx_request.
constexpr std::uint8_t kSoundStompTurn = 3;
constexpr std::uint8_t kSoundProjectileKill = 6;
constexpr std::uint8_t kSoundStarKill = 16;
constexpr std::uint8_t kSoundChainLife = 9;  // a chain life's sound is not replaced
// The animation a touched pickup takes; the order against restart_as_anim below decides whose
// sprite it shows.
constexpr std::uint8_t kCollectedAnim = 0x10;
// The coin box that turns into a power-up for a large player.
constexpr std::uint8_t kBoxAnim = 0x11;
constexpr std::uint8_t kBoxPowerAnim = 0x12;
constexpr std::uint8_t kBoxPowerSprite = 0x1A;

// Ends the object through moneybag_reward. Clearing flags to 0 makes bump_from_below and
// hit_by_projectile skip the slot from then on.
void defeat(ObjectWorld& w, ObjectSlot& s) {
  moneybag_reward(w);
  s.anim = 0;
  s.phase = 0;
  s.flip_a = 0;
  s.flags = 0;
  w.counts.slot_changed = 1;
  w.run.clear_hit = 1;
}

// 1 marks an object knocked by a bump and 2 a pickup whose flags knocked_motion restores on
// landing.
void set_knocked(ObjectSlot& s, std::uint8_t value) {
  s.byte(ObjectSlot::kKnocked) = value;
}

}  // namespace

// The hit bits are tested in the order stomped, projectile, invincible, touched, from below, and
// only the first one set acts. A stomp turns instead of defeating when pound is 0 and flags bit 1
// is set: flags 0x03 steps anim 5 to 4, and flags 0x02 steps it to 6.
void ObjectWorld::process_hit(WorkingSlot& copy, const level_docs::ObjectTables& tables) {
  ObjectSlot& s = copy.slot;
  if (s.hit == 0) return;
  if (s.hit & kHitStomped) {
    s.phase = 0;
    if (snapshot.pound == 0 && (s.flags & 0x02)) {
      requests.sfx_request = kSoundStompTurn;
      s.anim = lo8(s.anim + ((s.flags & 0x01) ? -1 : 1));
      restart_as_anim(*this, s, tables);
    } else {
      defeat(*this, s);
    }
  } else if (s.hit & kHitProjectile) {
    // A chain life's sound stays; any other pending sound is replaced.
    if (requests.sfx_request != kSoundChainLife) requests.sfx_request = kSoundProjectileKill;
    defeat(*this, s);
  } else if (s.hit & kHitInvincible) {
    if (requests.sfx_request != kSoundChainLife) requests.sfx_request = kSoundStarKill;
    defeat(*this, s);
  } else if (s.hit & kHitTouched) {
    if (s.flags & kFlagsPickup) {
      // Kinds 6, 7, 8 and 10 on are collected by their own behaviours.
      if (s.flags == 0x86 || s.flags == 0x87 || s.flags == 0x88 || s.flags >= 0x8A) return;
      s.flip_b = 0;
      // For 0x85 the anim is set first, so the restart takes the collected animation's sprite.
      // Other pickups restart under their current animation and take anim 0x10 only afterwards.
      if (s.flags == 0x85) {
        s.anim = kCollectedAnim;
        restart_as_anim(*this, s, tables);
      } else {
        restart_as_anim(*this, s, tables);
        s.anim = kCollectedAnim;
      }
    } else if (s.flags == kFlagsKickable) {
      // With B released the anim steps by 1 and a kick is requested. With B held, only the first
      // touch while kick_guard is 0 steps it by 2; later touches do nothing until the guard
      // clears.
      if (snapshot.b_held == 0) {
        s.anim = lo8(s.anim + 1);
        run.kick_request = 1;
      } else if (pending.kick_guard == 0) {
        pending.kick_guard = 1;
        s.anim = lo8(s.anim + 2);
        restart_as_anim(*this, s, tables);
      }
    }
  } else if (s.hit & kHitFromBelow) {
    take_bump(copy, tables);
  }
}

// A pickup with bits below 0x80 set restarts, keeps its flags and is knocked with value 2. Any
// other pickup becomes a rising item: its flags become anim + 0x70 (anim 0x11 gives 0x81, the
// power-up 0x12 gives 0x82), it takes phase 1, moves 16 pixels down and gets record_flags 0x10.
void ObjectWorld::take_bump(WorkingSlot& copy, const level_docs::ObjectTables& tables) {
  ObjectSlot& s = copy.slot;
  run.clear_hit = 1;
  if (s.flags & kFlagsPickup) {
    if (s.flags & 0x7F) {
      const std::uint8_t kept = s.flags;
      restart_as_anim(*this, s, tables);
      s.flags = kept;
      set_knocked(s, 2);
      return;
    }
    if (s.anim == kBoxAnim && snapshot.power != 0) {
      s.anim = kBoxPowerAnim;
      s.sprite = kBoxPowerSprite;
      // The box gives the power-up from now on, also when it spawns again.
      if (s.linked_to_record()) {
        // Records are 6 bytes apart from kRecordBase. The bound check skips links past the last
        // record, and raw[5] is written as well so the raw bytes agree.
        const std::size_t n = static_cast<std::uint16_t>(s.link() - kRecordBase) / 6;
        if (n < records.size()) {
          records[n].anim_index = kBoxPowerAnim;
          records[n].raw[5] = kBoxPowerAnim;
        }
      }
    }
    s.flags = lo8(s.anim + 0x70);
    s.phase = 1;
    s.set_y(lo16(s.y() + 16));
    s.record_flags = 0x10;
    return;
  }
  s.phase = 0;
  // Non-pickups: flags bit 0x10 turns the anim as a stomp does and knocks; bit 0x08 alone defeats;
  // otherwise the object restarts under its own anim and is knocked.
  if (s.flags & 0x10) {
    s.anim = lo8(s.anim + ((s.flags & 0x08) ? -1 : 1));
    restart_as_anim(*this, s, tables);
    set_knocked(s, 1);
  } else if (s.flags & 0x08) {
    defeat(*this, s);
  } else {
    restart_as_anim(*this, s, tables);
    set_knocked(s, 1);
  }
}

bool ObjectWorld::bump_from_below(std::uint16_t cell_y, std::uint16_t cell_x, std::uint8_t screen_y_base,
                                  std::uint8_t screen_x_base) {
  // g and h shift a slot's screen bytes relative to the bumped cell. A slot is hit when screen_y +
  // g is 0..15 and screen_x + h is 0..19 as bytes, so positions before the cell wrap to large
  // values and fail.
  const std::uint8_t g = lo8(screen_y_base - (cell_y & 0xF0) + 8);
  const std::uint8_t h = lo8(screen_x_base - ((cell_x + 8) & 0xF0) + 8);
  bool coin_box = false;
  for (ObjectSlot& s : slots) {
    if (s.hit != 0 || s.flags == 0) continue;
    if (beyond_contact_window(*this, s.x(), s.y(), cell_x, cell_y)) continue;
    if (lo8(s.screen_y + g) > 15 || lo8(s.screen_x + h) >= 20) continue;
    s.hit = kHitFromBelow;
    // True when any slot hit here has flags exactly kFlagsPickup.
    if (s.flags == kFlagsPickup) coin_box = true;
  }
  return coin_box;
}

// Returns 0 when no slot overlaps, 1 when the overlapping slot has flags bit 0x04 and takes the
// hit, and 2 when it has not. Each overlap overwrites the result, so the last overlapping slot in
// slot order decides it.
std::uint8_t ObjectWorld::hit_by_projectile(std::uint8_t screen_y, std::uint8_t screen_x, std::uint16_t x,
                                            std::uint16_t y) {
  std::uint8_t result = 0;
  for (ObjectSlot& s : slots) {
    // Flags above 0x7F, the pickups among them, are never hit by projectiles.
    if (s.hit != 0 || s.flags == 0 || s.flags > 0x7F) continue;
    if (beyond_contact_window(*this, s.x(), s.y(), x, y)) continue;
    const int top = s.extent_top(), bottom = s.extent_bottom();
    const int left = s.extent_left(), right = s.extent_right();
    // The projectile adds a 6-pixel margin on each side. With top -8 and bottom 8 the width is 28,
    // so screen_y - s.screen_y must lie in -14..13; the byte wrap turns anything below into a
    // large value.
    if (lo8(screen_y + 6 - top - s.screen_y) >= lo8(bottom - top + 12)) continue;
    if (lo8(screen_x + 6 - left - s.screen_x) >= lo8(right - left + 12)) continue;
    result = 2;
    if (s.flags & 0x04) {
      s.hit = kHitProjectile;
      result = 1;
    }
  }
  return result;
}

bool ObjectWorld::slot_outside_window(std::size_t slot) const {
  const ObjectSlot& s = slots[slot];
  return beyond_contact_window(*this, s.x(), s.y(), snapshot.player_x, snapshot.player_y);
}

std::optional<std::array<std::int32_t, 4>> ObjectWorld::slot_hitbox(std::size_t slot, std::int32_t origin_x,
                                                                    std::int32_t origin_y) const {
  const ObjectSlot& s = slots[slot];
  if (contact_mask(s.flags) == 0) return std::nullopt;
  // While camera_room is below 16, only active slots get a box.
  if (snapshot.camera_room < 16 && s.state != kSlotActive) return std::nullopt;
  const std::int32_t top = s.extent_top(), bottom = s.extent_bottom();
  const std::int32_t left = s.extent_left(), right = s.extent_right();
  std::int32_t x = 0, y = 0;
  if (slot_outside_window(slot)) {
    // Outside the window, the box uses the world position relative to the origin, plus 88 and the
    // low two bits of shake_phase on y.
    x = s.x() - origin_x + 88;
    y = s.y() - origin_y + 88 + (snapshot.shake_phase & 3);
  } else {
    // Unwrap the 8-bit screen bytes to the 256-pixel window around the player.
    const std::int32_t px = snapshot.player_x, py = snapshot.player_y;
    const std::int32_t cx = (left + right) / 2, cy = (top + bottom) / 2;
    x = ((s.screen_x + cx + origin_x - px + 31) & 0xFF) + px - cx - origin_x - 31;
    y = ((s.screen_y + cy + origin_y - py + 29) & 0xFF) + py - cy - origin_y - 29;
  }
  return std::array<std::int32_t, 4>{x + left, y + top, x + right, y + bottom};
}

}  // namespace orv2::objects
