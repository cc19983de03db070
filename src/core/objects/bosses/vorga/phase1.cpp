// The first phase of the battle: Vorga waits for the level time to run out, jumps into the
// room, walks back and forth and jumps when the time digits say so, shaking the room at every
// landing; beaten, it falls, lies down and runs off the room.

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/bosses/room_steps.hpp"
#include "core/objects/bosses/vorga/battle_steps.hpp"
#include "core/objects/bosses/vorga/exits.hpp"
#include "core/objects/bosses/vorga/vorga.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::bosses::vorga {

namespace {

constexpr std::uint8_t kStandingPicture = 0x4F;  // standing and jumping
constexpr std::uint8_t kLandedPicture = 0x4C;    // landed and beaten
constexpr std::uint8_t kWaitingPicture = 0x72;
constexpr std::uint8_t kIntroSound = 0x0F;
constexpr std::uint8_t kRoomBlink = 0x1F;

constexpr std::uint8_t kLeftTurn = 15;    // at or below it the walk turns right
constexpr std::uint8_t kRightTurn = 152;  // at or past it the walk turns left
constexpr std::uint8_t kWalkStep = 2;
constexpr std::uint8_t kTurnPause = 8;

constexpr std::uint8_t kEntryShake = 0x34;
constexpr std::uint8_t kJumpShake = 0x38;
constexpr std::uint8_t kEntryLandingPause = 0x30;
constexpr std::uint8_t kJumpLandingPause = 0x38;

enum : std::uint8_t {
  kPhaseEntryJump = 3,
  kPhaseWalk = 4,
  kPhaseJump = 5,
  kPhaseLying = 6,
  kPhaseWaitRoom = 7,
  kPhaseExit = 8,
  kPhaseLandingHop = 9,
};

// Lands from a jump: a pause of `pause` runs, then the landing hop.
void land(ObjectWorld& world, ObjectSlot& s, std::uint8_t pause, std::uint8_t shake_value) {
  s.byte(kByteFalling) = 0;
  s.byte(kByteStep) = 0;
  s.phase = kPhaseLandingHop;
  s.byte(kByteTimer) = pause;
  shake(world, shake_value);
  world.requests.sfx_request = kLandingSound;
}

// A jump: up over the rise table `selector`, then down over the profile. The entry jump falls
// to the floor; the walking jump ends by count after entries 0..20.
bool jump_step(ObjectWorld& world, ObjectSlot& s, std::span<const std::uint8_t> profile, bool entry) {
  if (s.byte(kByteFalling) == 0) return jump_rise(s, entry ? kRise13Table : kRise22Table);
  if (entry) {
    if (!fall_over(s, profile, 25, 24)) return false;
    if (s.screen_y > kFloorPassRow) land(world, s, kEntryLandingPause, kEntryShake);
    return true;
  }
  const auto ended = fall_over(s, profile, 22, 21);
  if (!ended) return false;
  if (*ended) land(world, s, kJumpLandingPause, kJumpShake);
  return true;
}

void walk_step(ObjectWorld& world, ObjectSlot& s) {
  if ((world.frame_inputs.time_digits & 7) == 0) {
    s.phase = kPhaseJump;
    s.sprite = kStandingPicture;
    return;
  }
  if (enemies::fourth_run(world)) walk_cycle_step(s.byte(kByteCycle), s.sprite);
  std::uint8_t& right = s.byte(kByteDirection);
  s.screen_x = lo8(right != 0 ? s.screen_x + kWalkStep : s.screen_x - kWalkStep);
  const bool turns = right != 0 ? s.screen_x >= kRightTurn : s.screen_x <= kLeftTurn;
  if (!turns) return;
  s.flip_b ^= kFacingRight;
  right ^= 1;
  s.byte(kByteTimer) = kTurnPause;
}

// One run of the phase; false when it reports.
bool phase1_step(ObjectWorld& world, WorkingSlot& copy, std::span<const std::uint8_t> profile) {
  ObjectSlot& s = copy.slot;
  switch (s.phase) {
    case kPhaseWaiting:
      intro_step(world, s, kIntroSound, kStandingPicture);
      return true;
    case kPhaseHurt:
      hurt_step(world, s);
      return true;
    case kPhaseBeaten:
      return beaten_fall(world, s, profile);
    case kPhaseEntryJump:
      return jump_step(world, s, profile, true);
    case kPhaseWalk:
      walk_step(world, s);
      return true;
    case kPhaseJump:
      return jump_step(world, s, profile, false);
    case kPhaseLying:
      lie_beaten(world, s, kLandedPicture);
      return true;
    case kPhaseWaitRoom:
      wait_for_room(world, s, kRoomBlink, kWaitingPicture);
      return true;
    case kPhaseExit:
      return true;  // the exit runs after the step
    case kPhaseLandingHop:
      return landing_hop(s, profile, kPhaseWalk, std::nullopt);
    default:
      return false;
  }
}

}  // namespace

void vorga_phase1(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  run_battle_phase(world, copy, run, phase1_step, phase1_exit);
}

}  // namespace orv2::objects::bosses::vorga
