// The second phase of the battle: Vorga waits for the room drop, blinks through its intro, then
// flies back and forth below the ceiling, sinking, rising again and diving at the player;
// beaten, it falls, lies down and runs off the room.

#include <cstdlib>

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/bosses/room_steps.hpp"
#include "core/objects/bosses/vorga/battle_steps.hpp"
#include "core/objects/bosses/vorga/exits.hpp"
#include "core/objects/bosses/vorga/vorga.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::bosses::vorga {

namespace {

constexpr std::uint8_t kFlyingPicture = 0x56;
constexpr std::uint8_t kBeatenPicture = 0x53;
constexpr std::uint8_t kWaitingPicture = 0x72;
constexpr std::uint8_t kIntroSound = 1;
constexpr std::uint8_t kRoomBlink = 0x1F;
constexpr std::uint8_t kWingSound = 2;

constexpr std::uint8_t kChildAnim = 0x16;
constexpr std::uint8_t kChildSprite = 0x0E;
constexpr std::uint8_t kRoomWait = 0x20;

constexpr std::uint8_t kLeftTurn = 31;    // at or below it the flight turns right
constexpr std::uint8_t kRightTurn = 144;  // at or past it the flight turns left
constexpr int kDiveReach = 32;            // the player closer than this across invites a dive
constexpr std::uint8_t kDiveWait = 0x20;
constexpr std::uint8_t kDiveLandingPause = 0x30;
constexpr std::uint8_t kDiveShake = 0x38;

enum : std::uint8_t {
  kPhaseRise = 3,
  kPhaseFlyLeft = 4,
  kPhaseFlyRight = 5,
  kPhaseLying = 6,
  kPhaseWaitRoom = 7,
  kPhaseExit = 8,
  kPhaseLandingHop = 9,
  kPhaseDive = 10,
  kPhaseIntro = 11,
};

void fly_step(ObjectWorld& world, ObjectSlot& s) {
  const bool eighth = enemies::eighth_run(world);
  if (eighth) s.sprite ^= 1;
  const bool left = s.phase == kPhaseFlyLeft;
  s.screen_x = lo8(left ? s.screen_x - 1 : s.screen_x + 1);
  if (left ? s.screen_x <= kLeftTurn : s.screen_x >= kRightTurn) {
    s.phase ^= 1;
    s.flip_b ^= kFacingRight;
    world.requests.sfx_request_3 = kWingSound;
    return;
  }
  if (!eighth) return;
  const auto across = static_cast<std::int8_t>(lo8(world.room.player_screen_x - s.screen_x));
  if (std::abs(int{across}) < kDiveReach && (world.frame_inputs.time_digits & 3) == 0) {
    s.phase = kPhaseDive;
    s.sprite = kFlyingPicture;
    s.byte(kByteTimer) = kDiveWait;
    return;
  }
  s.screen_y = lo8(s.screen_y + 1);
  if (s.screen_y > kFloorPassRow) {
    s.phase = kPhaseRise;
    s.sprite = kFlyingPicture;
  }
}

bool rise_step_run(ObjectWorld& world, ObjectSlot& s) {
  const auto ended = rise_over(s, kRise37Table);
  if (!ended) return false;
  if (!*ended) return true;
  s.phase = static_cast<std::uint8_t>(kPhaseFlyLeft + face_player(world, s));
  world.requests.sfx_request_3 = kWingSound;
  return true;
}

bool dive_step(ObjectWorld& world, ObjectSlot& s, std::span<const std::uint8_t> profile) {
  std::uint8_t& timer = s.byte(kByteTimer);
  if (timer != 0) {
    --timer;
    return true;
  }
  if (!fall_over(s, profile, 22, 21)) return false;
  if (s.screen_y <= kFloorPassRow) return true;
  s.phase = kPhaseLandingHop;
  s.byte(kByteStep) = 0;
  timer = kDiveLandingPause;
  shake(world, kDiveShake);
  world.requests.sfx_request = kLandingSound;
  return true;
}

// One run of the phase; false when it reports.
bool phase2_step(ObjectWorld& world, WorkingSlot& copy, std::span<const std::uint8_t> profile) {
  ObjectSlot& s = copy.slot;
  switch (s.phase) {
    case kPhaseWaiting:
      s.phase = kPhaseWaitRoom;
      s.byte(kByteTimer) = kRoomWait;
      place_child(world, copy, kChildAnim, kChildSprite, std::nullopt);
      return true;
    case kPhaseHurt:
      hurt_step(world, s);
      return true;
    case kPhaseBeaten:
      return beaten_fall(world, s, profile);
    case kPhaseRise:
      return rise_step_run(world, s);
    case kPhaseFlyLeft:
    case kPhaseFlyRight:
      fly_step(world, s);
      return true;
    case kPhaseLying:
      time_trick(world);
      lie_beaten(world, s, kBeatenPicture);
      return true;
    case kPhaseWaitRoom:
      wait_for_room(world, s, kRoomBlink, kWaitingPicture);
      return true;
    case kPhaseExit:
      return true;  // the exit runs after the step
    case kPhaseLandingHop:
      return landing_hop(s, profile, kPhaseRise, kFlyingPicture);
    case kPhaseDive:
      return dive_step(world, s, profile);
    case kPhaseIntro:
      intro_step(world, s, kIntroSound, kFlyingPicture);
      return true;
    default:
      return false;
  }
}

}  // namespace

void vorga_phase2(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  run_battle_phase(world, copy, run, phase2_step, phase2_exit);
}

}  // namespace orv2::objects::bosses::vorga
