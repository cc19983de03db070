/*
 * Runs the floating boss in slot 0 and its two homing shots in slots 1 and 2. The boss waits for
 * level_time 0, rises 32 pixels in its first rise, then alternates rises and sinks. A rise climbs
 * one pixel on even frames; at its top swing_top may launch a shot and turns the rise into a sink.
 * sink moves diagonally every fourth frame, turning at the room edges, and starts a new rise when
 * byte 24 runs out. Byte 24 counts the current leg and byte 25 holds the swing height it is
 * reloaded from. A shot whose sprite stops being hidden drops along kRiseSteps, then flies
 * sideways toward the player's height until it leaves the picture.
 */
#include "core/objects/bosses/floating.hpp"

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::bosses {

namespace {

// Phases after waiting, hurt and beaten; the Right/Left pairs record which way the next sink
// moves.
enum : std::uint8_t { kFirstRise = 3, kRiseRight = 4, kSinkRight = 5, kRiseLeft = 6, kSinkLeft = 7 };

constexpr std::uint8_t kFightFlags = 0x45;
constexpr std::uint8_t kFacingRight = 0x20;
constexpr std::uint8_t kStompPicture = 0x30;
constexpr std::uint8_t kStompTime = 104;
constexpr std::uint8_t kSwingHeight = 32;
constexpr std::uint8_t kRisingPicture = 0x2E;
constexpr std::uint8_t kSinkingPicture = 0x2C;
constexpr std::uint8_t kFiringPicture = 0x2F;
constexpr std::uint8_t kSwingSound = 7;
constexpr std::uint8_t kFiringRuns = 48;
constexpr std::uint8_t kShotPicture = 0x31;
// The swing turns at these columns.
constexpr std::uint8_t kRightTurn = 160;
constexpr std::uint8_t kLeftTurn = 16;

// The homing shot.
enum : std::uint8_t { kShotIdle = 0, kShotLeft = 1, kShotRight = 2, kShotDrop = 3 };
constexpr std::uint8_t kShotDropEnd = 14;
constexpr std::uint8_t kShotLastDropStep = 15;
constexpr std::uint8_t kFlyingShotPicture = 0x32;
constexpr std::uint8_t kOutOfPictureX = 184;
constexpr std::uint8_t kRewardRow = 112;
// The low address byte of slot 2, the shot that becomes the reward.
constexpr std::uint8_t kRewardSlot = 0x40;

// Called on the run a rise finishes. It fires only when the divider's low two bits are non-zero
// and the chosen slot's phase is 0. Firing places the shot at the boss, sets the shot sprite that
// homing_shot's idle phase waits for, flips room_alternate and shows the firing picture for 48
// runs. With or without firing, byte 24 reloads from byte 25 and the rise becomes the sink on the
// same side.
void swing_top(ObjectWorld& world, ObjectSlot& s) {
  ObjectSlot& shot = world.slots[world.boss.room_alternate == 0 ? 1 : 2];
  if ((world.frame_inputs.divider & 3) == 0 || shot.phase != 0) {
    s.sprite = kSinkingPicture;
  } else {
    shot.screen_x = s.screen_x;
    shot.screen_y = s.screen_y;
    shot.sprite = kShotPicture;
    world.boss.room_alternate ^= 1;
    s.sprite = kFiringPicture;
    s.byte(kByteTimer) = kFiringRuns;
  }
  s.byte(24) = s.byte(25);
  s.phase = s.phase == kRiseRight ? kSinkRight : kSinkLeft;
}

void sink(ObjectWorld& world, ObjectSlot& s) {
  std::uint8_t& timer = s.byte(kByteTimer);
  // While the firing picture's timer runs the boss does not move. On the run it reaches 0 the
  // sinking picture returns and movement may happen on that same run.
  if (timer != 0) {
    if (--timer != 0) return;
    s.sprite = kSinkingPicture;
  }
  if ((world.clock.frame_count & 3) != 0) return;
  s.sprite ^= 1;
  // A turn run flips the facing without moving, so the boss does not cross 160 or go below 16 on
  // that run.
  if (s.phase == kSinkRight && s.screen_x >= kRightTurn) {
    s.phase = kSinkLeft;
    s.flip_b ^= kFacingRight;
    return;
  }
  if (s.phase == kSinkLeft && s.screen_x < kLeftTurn) {
    s.phase = kSinkRight;
    s.flip_b ^= kFacingRight;
    return;
  }
  // Each move goes one pixel across and two down. With height 32 that is 16 moves, 16 pixels
  // across and 32 down, before the next rise starts with the swing sound.
  s.screen_x = lo8(s.phase == kSinkRight ? s.screen_x + 1 : s.screen_x - 1);
  s.screen_y = lo8(s.screen_y + 2);
  s.byte(24) = lo8(s.byte(24) - 2);
  if (s.byte(24) != 0) return;
  s.sprite = kRisingPicture;
  s.byte(24) = s.byte(25);
  s.phase = s.phase == kSinkRight ? kRiseRight : kRiseLeft;
  world.requests.sfx_request_2 = kSwingSound;
}

}  // namespace

void floating_boss(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // The hit intake comes first, so a hit frame does nothing else.
  if (take_room_hit(world, s)) {
    enter_hurt(world, s, kStompPicture, kStompTime);
    return;
  }
  switch (s.phase) {
    case kPhaseWaiting:
      // Holds until level_time is 0, then loads the swing height 32 into both the counter and its
      // reload byte.
      if (world.frame_inputs.level_time != 0) break;
      s.phase = kFirstRise;
      s.flags = kFightFlags;
      s.byte(24) = s.byte(25) = kSwingHeight;
      break;
    case kPhaseHurt:
      hurt_step(world, s);
      break;
    case kPhaseBeaten:
      flicker_out(world, s);
      break;
    case kFirstRise:
      // Two pixels every run: 32 pixels take 16 runs, then the boss comes in front of the scenery
      // (flip_a 0).
      s.screen_y = lo8(s.screen_y - 2);
      s.byte(24) = lo8(s.byte(24) - 2);
      if (s.byte(24) != 0) break;
      s.phase = kRiseRight;
      s.byte(24) = s.byte(25);
      s.sprite = kRisingPicture;
      s.flip_a = 0;
      world.requests.sfx_request_2 = kSwingSound;
      break;
    case kRiseRight:
    case kRiseLeft:
      // Rises move only on even frames, so a 32-pixel rise takes 63 or 64 runs depending on the
      // starting parity.
      if (world.clock.frame_count & 1) break;
      s.screen_y = lo8(s.screen_y - 1);
      s.byte(24) = lo8(s.byte(24) - 1);
      if (s.byte(24) == 0) swing_top(world, s);
      break;
    case kSinkRight:
    case kSinkLeft:
      sink(world, s);
      break;
    default:
      world.note_unported(run.key);
      break;
  }
}

void homing_shot(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // In a cleared room only the object at slot address low byte 0x40 becomes the reward, at row
  // 112; the other shot stays as it is.
  if (world.counts.defeat_mode == kRoomCleared) {
    if (slot_low(world) == kRewardSlot) become_reward(s, kRewardRow);
    return;
  }
  take_room_hit(world, s);
  // A hit that sets slot_changed ends this run before any movement.
  if (world.counts.slot_changed != 0) return;
  switch (s.phase) {
    case kShotIdle:
      // The shot stays idle until swing_top gives it a visible sprite.
      if (s.sprite == kHiddenSprite) break;
      s.phase = kShotDrop;
      s.flags = kFightFlags;
      break;
    case kShotDrop: {
      std::uint8_t& i = s.byte(kByteStep);
      // Indexes past 15 are reported instead of read.
      if (i > kShotLastDropStep) {
        world.note_unported(run.key);
        break;
      }
      s.screen_y = lo8(s.screen_y + kRiseSteps[i]);
      // Indexes 0 to 13 step on, and index 14 applies its step and ends the drop, so the drop
      // takes 15 runs. The shot then turns toward the player, and when the x values are equal it
      // goes right.
      if (i < kShotDropEnd) {
        ++i;
        break;
      }
      i = 0;
      s.sprite = kFlyingShotPicture;
      s.byte(25) = 32;
      const bool player_left = world.room.player_screen_x < s.screen_x;
      s.phase = player_left ? kShotLeft : kShotRight;
      s.flip_b = player_left ? 0 : kFacingRight;
      break;
    }
    case kShotLeft:
    case kShotRight:
      if ((world.clock.frame_count & 3) == 0) s.sprite ^= 1;
      s.screen_x = lo8(s.phase == kShotLeft ? s.screen_x - 1 : s.screen_x + 1);
      // Going left past 0 wraps to 255, which also meets the 184 limit, so a shot leaving on
      // either side ends hidden and idle.
      if (s.screen_x >= kOutOfPictureX) {
        s.sprite = kHiddenSprite;
        s.phase = kShotIdle;
      } else {
        // Moving up only when the player is above means that at equal height the shot moves down.
        s.screen_y = lo8(world.room.player_screen_y < s.screen_y ? s.screen_y - 1 : s.screen_y + 1);
      }
      break;
    default:
      world.note_unported(run.key);
      break;
  }
}

}  // namespace orv2::objects::bosses
