/*
 * Runs the picker one frame at a time as a phase machine kept in its slot. It rests until its
 * sprite leaves kHiddenSprite, drops along the shared profile until screen_y reaches 128 or more,
 * then walks 3 pixels every other frame in the direction its facing bit chose. Once the player is
 * within reach it grabs through sprites up to 61, lifts 48 pixels and lets go, then hides and
 * rests again. Picture changes happen only on frames whose count is a multiple of four. The
 * room-cleared signal overrides every phase, and an unknown phase is reported through
 * note_unported.
 */
#include "core/objects/bosses/picker.hpp"

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::bosses {

namespace {

// Phase values stored in s.phase; the walk phases are 1 and 2 so that kDrop can pick one from the
// facing bit.
enum : std::uint8_t { kResting = 0, kWalkLeft = 1, kWalkRight = 2, kDrop = 3, kGrab = 4, kLift = 5, kLetGo = 6 };

constexpr std::uint8_t kRestY = 128;
// The fall needs profile entries 0..21 to exist; fall_step is given both numbers together with the
// key.
constexpr std::size_t kProfileNeeded = 22;
constexpr std::uint8_t kLastFallStep = 21;
constexpr std::uint8_t kWalkStep = 3;
constexpr int kGrabReach = 15;
constexpr std::uint8_t kLastGrabSprite = 61;
constexpr std::uint8_t kLiftHeight = 48;
constexpr std::uint8_t kLetGoSprite = 65;
constexpr std::uint8_t kLetGoSteps = 6;
constexpr std::uint8_t kLetGoSound = 13;

}  // namespace

void picker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (world.counts.defeat_mode == kRoomCleared) {
    become_reward(s, kRestY);
    return;
  }
  // True on frames 0, 4, 8 and so on; the grab and let-go pictures advance only then.
  const bool quarter = (world.clock.frame_count & 3) == 0;
  switch (s.phase) {
    case kResting:
      // Another behaviour wakes the picker by changing its sprite; until then it stays put.
      if (s.sprite != kHiddenSprite) {
        s.phase = kDrop;
        s.flags = 0x40;
      }
      break;
    case kDrop:
      if (!fall_step(world, s, run.tables.boss_picker_profile, kProfileNeeded, kLastFallStep, run.key)) break;
      // Bit 7 of screen_y marks the first fall step that ends at 128 or below. The direction comes
      // only from flip_b bit 0x20, not from where the player is.
      if (s.screen_y & 0x80) s.phase = (s.flip_b & 0x20) ? kWalkRight : kWalkLeft;
      break;
    case kWalkLeft:
    case kWalkRight: {
      if (world.clock.frame_count & 1) break;
      // lo8 wraps the position, so a walk away from the player goes round the byte until it comes
      // back within reach.
      s.screen_x = lo8(s.phase == kWalkLeft ? s.screen_x - kWalkStep : s.screen_x + kWalkStep);
      // The signed byte difference measures distance across the wrap. With the player at 4 and x
      // at 245, 4 - 245 = -241, lo8 gives 15, and 15 is in reach.
      const int d = static_cast<std::int8_t>(lo8(world.room.player_screen_x - s.screen_x));
      if (d >= -kGrabReach && d <= kGrabReach) s.phase = kGrab;
      break;
    }
    case kGrab:
      if (!quarter) break;
      // The check runs before the increment, so on the switching frame the sprite goes from 61 to
      // 62.
      if (s.sprite == kLastGrabSprite) {
        s.phase = kLift;
        // Byte 24 counts the pixels still to lift.
        s.byte(24) = kLiftHeight;
      }
      s.sprite = lo8(s.sprite + 1);
      break;
    case kLift: {
      // Alternates the low sprite bit, for example 62 and 63, while lifting.
      if (quarter) s.sprite ^= 1;
      s.screen_y = lo8(s.screen_y - 2);
      const std::uint8_t left = s.byte(24);
      s.byte(24) = lo8(left - 2);
      // The old value is tested, so the phase ends after 24 steps of 2 pixels: 48 pixels, with
      // byte 24 left at 0.
      if (left == 2) {
        s.phase = kLetGo;
        s.byte(kByteTimer) = kLetGoSteps;
        world.requests.sfx_request_2 = kLetGoSound;
      }
      break;
    }
    case kLetGo:
      if (!quarter) break;
      // The sprite climbs one per quarter frame to 65, then the timer counts 6 quarter frames
      // before the picker hides.
      if (s.sprite == kLetGoSprite) {
        const std::uint8_t steps = s.byte(kByteTimer);
        s.byte(kByteTimer) = lo8(steps - 1);
        if (steps == 1) {
          s.phase = kResting;
          s.flags = 0;
          // Going back to kHiddenSprite makes kResting wait for a new wake-up.
          s.sprite = kHiddenSprite;
        }
      } else {
        s.sprite = lo8(s.sprite + 1);
      }
      break;
    default:
      world.note_unported(run.key);
      break;
  }
}

}  // namespace orv2::objects::bosses
