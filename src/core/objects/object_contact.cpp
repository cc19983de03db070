/*
 * Runs the contact test between the player and every object slot, and pushes kicked objects.
 * run_contact_pass skips slots that already carry a hit bit or have no contact mask, and, in wide
 * views, slots beyond the contact window. For the rest it tests box overlap with 8-bit wrapped
 * arithmetic and sorts the contact into pickup, platform, stomp or side hit. The outcome goes to
 * two places: hit bits on the slot, read later by process_hit, and mailbox and request fields on
 * the world. side_contact and invincible_kill share the mailbox's shield, guard and kill chain, so
 * a hit on an earlier slot in the pass changes how later slots are handled.
 */
#include "core/objects/object_contact.hpp"

#include <cstdlib>

#include "core/bcd/bcd.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects {

namespace {

constexpr int kContactReach = 95;    // wide views: contact only this close to the point
constexpr int kTopContactBand = 12;  // v below this is a contact from above
constexpr std::uint8_t kHurtValue = 15;
constexpr std::uint8_t kShieldBit = 0x04;
constexpr std::uint8_t kGuardShield = 0x80;
constexpr std::uint8_t kChainMarker = 0x20;
constexpr std::uint8_t kChainExtraLife = 0x05;  // kills from here on give a life each
constexpr std::uint8_t kSoundChainLife = 9;

// Takes the 16-bit difference as a signed value before the absolute value, so positions on either
// side of the wrap count as near: a = 0x0005 and b = 0xFFFB give 0x000A, which is 10.
int distance(std::uint16_t a, std::uint16_t b) {
  return std::abs(static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint16_t>(a - b))));
}

// The kill chain is a BCD byte, so the comparison is on BCD digits: 0x04 becomes 0x05 and starts
// giving lives, and 0x09 becomes 0x10, which still counts. Extra lives stop at 0xFF.
void invincible_kill(ObjectWorld& w, ObjectSlot& s) {
  s.hit = kHitInvincible;
  w.mailbox.chain_marker = kChainMarker;
  w.mailbox.kill_chain = bcd::increment(w.mailbox.kill_chain);
  if (w.mailbox.kill_chain >= kChainExtraLife) {
    w.requests.sfx_request = kSoundChainLife;
    if (w.mailbox.extra_lives != 0xFF) ++w.mailbox.extra_lives;
  }
}

// Under a star, every non-platform object is killed and platforms are left as they are. Otherwise
// a shield bit is spent first and sets guard to 0x80. Because guard is now nonzero, any later side
// hit in the same pass falls into the empty branch and does nothing.
void side_contact(ObjectWorld& w, ObjectSlot& s, bool big) {
  if (w.snapshot.star != 0) {
    if ((s.flags & kFlagsPlatform) == 0) invincible_kill(w, s);
    return;
  }
  // Flags values below kFlagsHurts, such as stomp-only 0x02, never hurt on side contact.
  if (s.flags < kFlagsHurts) return;
  if (w.mailbox.shield_bits & kShieldBit) {
    w.mailbox.shield_bits = static_cast<std::uint8_t>(w.mailbox.shield_bits & ~kShieldBit);
    w.mailbox.guard = kGuardShield;
  } else if (w.mailbox.guard != 0) {
    // Still blinking from an earlier hit, or shielded earlier in this pass.
  } else {
    w.mailbox.hurt = kHurtValue;
    w.requests.sfx_request = big ? 20 : 15;
  }
}

}  // namespace

bool beyond_contact_window(const ObjectWorld& world, std::uint16_t x, std::uint16_t y, std::uint16_t cx,
                           std::uint16_t cy) {
  // Only wide views with camera_room 15 or less limit contact; larger room values test every
  // object at any distance.
  if (!world.wide_view() || world.snapshot.camera_room > 15) return false;
  return distance(x, cx) > kContactReach || distance(y, cy) > kContactReach;
}

void run_contact_pass(ObjectWorld& w, const level_docs::LayoutView& layout) {
  const PlayerSnapshot& p = w.snapshot;
  const std::uint16_t px = p.player_x, py = p.player_y;
  const bool big = p.power != 0;
  // dy0 and dx0 are the player's offset from the camera in bytes. The +101 here and the +118 below
  // are folded in so that each axis becomes one unsigned byte comparison.
  const std::uint8_t dy0 = lo8(py - w.view.camera_y);
  const std::uint8_t dx0 = lo8(px - w.view.camera_x + 101);
  // Player box height: 20 small, 28 powered, 8 less when crouching.
  const int height = 20 + (big ? 8 : 0) - (p.crouch != 0 ? 8 : 0);
  // While rising, a contact in the top band is handled as a side contact instead of a stomp or
  // platform landing.
  const bool rising = p.float_timer == 0 && p.vertical_index >= 24;

  for (ObjectSlot& s : w.slots) {
    // kHitStoodOn alone does not exclude a slot, so a platform is tested again on every pass. Any
    // other hit bit means process_hit has not yet consumed an earlier contact.
    if ((s.hit & ~kHitStoodOn) != 0 || contact_mask(s.flags) == 0) continue;
    if (beyond_contact_window(w, s.x(), s.y(), px, py)) continue;
    const int top = s.extent_top(), bottom = s.extent_bottom();
    const int left = s.extent_left(), right = s.extent_right();
    // v is the player's row within the object's box, widened by the player's height. Rows above or
    // below the box wrap to large bytes, so the single >= test rejects both sides. With dy0 = 0
    // and top = -8, screen_y 115 gives lo8(0 - 107 + 118) = 11.
    const std::uint8_t v = lo8(dy0 - (s.screen_y + top) + 118);
    if (v >= lo8(height + bottom - top)) continue;
    // Same wrapped test across x, with 9 pixels added to the object's width.
    if (lo8(dx0 - (s.screen_x + left)) >= lo8(right - left + 9)) continue;

    s.hit |= kHitTouched;
    w.mailbox.touched = 1;
    if (s.flags & kFlagsPickup) {
      w.mailbox.pickup = s.flags & 0x7F;
      // A pickup only hands its kind (flags & 0x7F) to the mailbox and skips the stomp and
      // side-hit handling.
      continue;
    }
    if (v < kTopContactBand && !rising) {
      if (s.flags & kFlagsPlatform) {
        s.hit = kHitStoodOn;
        w.mailbox.platform = 1;
        // Rows 0 to 2 set the platform flag but leave carry_y untouched. From row 3 the player is
        // carried to py - 1.
        if (v >= 3) w.mailbox.carry_y.set(lo16(py - 1));
        continue;
      }
      // Stompable objects are those with flags bit 0 or 1 set. A top contact on an object with
      // neither bit falls through to side_contact.
      if (s.flags & 0x03) {
        w.mailbox.stomped = 1;
        if (p.star != 0) {
          invincible_kill(w, s);
          continue;
        }
        s.hit = kHitStomped;
        // The bounce lifts the player v + 6 above py: v = 11 gives py - 17.
        std::uint16_t new_y = lo16(py - (v + 6));
        w.mailbox.stomp_pending = 1;
        // Landing the bounce inside a wall or on certain blocks keeps the player's height.
        const std::uint8_t below =
            tile_at(w.coordinate_mask, layout, lo16(px + 16), lo16(new_y + (big ? 18 : 28)));
        // If the landing cell is metatile 0x7E or any value below kFirstOpenMetatile, the player
        // stays at py.
        if (below == 0x7E || below < kFirstOpenMetatile) new_y = py;
        w.mailbox.carry_y.set(new_y);
        if (p.camera_room != 0) w.mailbox.stomp_in_room = 1;
        continue;
      }
    }
    side_contact(w, s, big);
  }
  // Stomps only set stomp_pending inside the loop, so several stomps in one pass still raise
  // stomp_bounce once.
  if (w.mailbox.stomp_pending) {
    w.mailbox.stomp_pending = 0;
    w.mailbox.stomp_bounce = 1;
  }
}

// Moves the object 16 pixels and probes the side it moved toward with the 11/19 wall probe. If the
// probe is blocked, x is restored and the object takes phase 1 when facing right or 2 when facing
// left, with flags 0x5F. That value is at least kFlagsHurts, so the object now hurts on side
// contact.
void kick_push(WorkingSlot& copy, ObjectWorld& world, std::uint8_t facing,
               const level_docs::LayoutView& layout) {
  ObjectSlot& s = copy.slot;
  const std::uint16_t x = s.x();
  if (facing != 0) {
    s.set_x(lo16(x + 16));
    probe_right_11_19(world, copy, layout);
  } else {
    s.set_x(lo16(x - 16));
    probe_left_11_19(world, copy, layout);
  }
  if (probe_blocked(world)) {
    s.set_x(x);
    s.phase = facing != 0 ? 1 : 2;
    s.flags = 0x5F;
  }
}

}  // namespace orv2::objects
