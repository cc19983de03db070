// The final phase of the battle: Vorga waits for the room drop, then walks and throws, leaping
// at a player who comes close (farther for a small player); beaten, it falls, lies still, gives
// up the reward and walks off the room, which ends the room and starts the final walk.

#include <array>
#include <cstdlib>

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/bosses/room_steps.hpp"
#include "core/objects/bosses/vorga/battle_steps.hpp"
#include "core/objects/bosses/vorga/vorga.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::bosses::vorga {

namespace {

using enemies::eighth_run;
using enemies::fourth_run;

constexpr std::uint8_t kThrowingPicture = 0x5C;
constexpr std::uint8_t kStandingPicture = 0x58;
constexpr std::uint8_t kJumpingPicture = 0x5B;
constexpr std::uint8_t kKneelingPicture = 0x63;
constexpr std::uint8_t kBeatenPicture = 0x64;
constexpr std::uint8_t kLeavingPicture = 0x66;
constexpr std::uint8_t kWaitingPicture = 0x74;
constexpr std::uint8_t kIntroSound = 1;
constexpr std::uint8_t kRoomBlink = 0x0B;
constexpr std::uint8_t kFallBlink = 0x31;
constexpr std::uint8_t kThrowSound = 8;
constexpr std::uint8_t kBeatenMusic = 0x18;

constexpr std::uint8_t kRoomWait = 0x20;
constexpr std::uint8_t kThrowPause = 0x50;
constexpr std::uint8_t kLyingTime = 0x80;
constexpr std::uint8_t kLyingRounds = 2;  // byte 16 counts the rounds of byte 28
constexpr std::uint8_t kBeatenTimeLeft = 0xFF;
constexpr std::uint8_t kKneelFrom = 0x20;  // below this the beaten Vorga kneels
constexpr std::uint8_t kRewardPause = 0x30;
constexpr std::uint8_t kLeavePause = 0x30;

constexpr std::uint8_t kWaitChildAnim = 0x19;
constexpr std::uint8_t kThrownAnim = 0x1B;
constexpr std::uint8_t kRewardAnim = 0x1C;
constexpr std::uint8_t kChildSprite = 0x0E;
constexpr std::uint8_t kRewardSprite = 0x6C;

constexpr std::uint8_t kLeftTurn = 23;    // at or below it Vorga turns right
constexpr std::uint8_t kRightTurn = 152;  // at or past it Vorga turns left
constexpr std::uint8_t kWalkStep = 2;
constexpr std::uint8_t kLeapStep = 1;
constexpr int kLeapReach = 48;  // the player closer than this across invites a leap
// The picture of room slot 1 below this: the thrown object is gone and Vorga may throw again.
constexpr std::uint8_t kThrownGone = 14;
constexpr std::uint8_t kShortJumpLast = 15;  // R16, a large player
constexpr std::uint8_t kLongJumpLast = 27;   // R28
constexpr std::uint8_t kSmallPower = 2;      // jump_select = power - 2: 0 for a small player

constexpr std::uint8_t kLeaveStep = 3;
constexpr std::uint8_t kOffTheRoom = 192;
// The camera's room value when the final walk starts.
constexpr std::uint8_t kFinalWalkRoom = 3;

// Added to the sprite as byte 26 steps 1, 2, 3, 0 while leaving.
constexpr std::array<std::int8_t, 4> kLeaveCycle = {-1, 1, -1, 1};

enum : std::uint8_t {
  kPhaseThrow = 3,
  kPhaseWalkLeft = 4,
  kPhaseWalkRight = 5,
  kPhaseLeapLeft = 6,
  kPhaseLeapRight = 7,
  kPhaseLying = 8,
  kPhaseReward = 9,
  kPhaseLeaving = 10,
  kPhaseIntro = 11,
  kPhaseWaitRoom = 12,
  kPhaseFallen = 13,
};

bool thrown_object_gone(const ObjectWorld& world) {
  return world.slots[1].sprite < kThrownGone;
}

// Moves `step` pixels the way the phase goes (`left_phase` leftward, the one after it
// rightward); at an edge the two phases swap and Vorga turns round. True when it turned.
bool travel(ObjectSlot& s, std::uint8_t left_phase, std::uint8_t step) {
  if (s.phase == left_phase) {
    s.screen_x = lo8(s.screen_x - step);
    if (s.screen_x > kLeftTurn) return false;
    s.phase = lo8(left_phase + 1);
  } else {
    s.screen_x = lo8(s.screen_x + step);
    if (s.screen_x < kRightTurn) return false;
    s.phase = left_phase;
  }
  s.flip_b ^= kFacingRight;
  return true;
}

void throw_step(ObjectWorld& world, WorkingSlot& copy) {
  ObjectSlot& s = copy.slot;
  s.byte(kByteCycle) = 0;
  s.sprite = kThrowingPicture;
  const std::uint8_t f = face_player(world, s);
  s.phase = static_cast<std::uint8_t>(kPhaseWalkLeft + f);
  s.byte(kByteTimer) = kThrowPause;
  place_child(world, copy, kThrownAnim, kChildSprite, f != 0 ? kFacingRight : 0);
  world.requests.sfx_request_3 = kThrowSound;
}

void walk_step(ObjectWorld& world, ObjectSlot& s) {
  std::uint8_t& timer = s.byte(kByteTimer);
  if (timer != 0) {
    if (--timer == 0) s.sprite = kStandingPicture;
    return;
  }
  if (fourth_run(world)) walk_cycle_step(s.byte(kByteCycle), s.sprite);
  if (travel(s, kPhaseWalkLeft, kWalkStep)) return;
  const auto across = static_cast<std::int8_t>(lo8(world.room.player_screen_x - s.screen_x));
  if (std::abs(int{across}) < kLeapReach) {
    s.phase = lo8(s.phase + 2);
    s.sprite = kJumpingPicture;
    world.boss.jump_select = lo8(world.snapshot.power - kSmallPower);
    return;
  }
  if ((world.frame_inputs.time_digits & 3) == 0 && thrown_object_gone(world)) s.phase = kPhaseThrow;
}

bool leap_step(ObjectWorld& world, ObjectSlot& s, std::span<const std::uint8_t> profile) {
  if (travel(s, kPhaseLeapLeft, kLeapStep)) return true;
  const bool short_jump = world.boss.jump_select != 0;
  const std::uint8_t last = short_jump ? kShortJumpLast : kLongJumpLast;
  std::uint8_t& falling = s.byte(kByteFalling);
  if (falling == 0) return jump_rise(s, short_jump ? kRise16Table : kRise28Table);
  const auto ended = fall_over(s, profile, last + 1u, last);
  if (!ended) return false;
  if (!*ended) return true;
  s.byte(kByteStep) = 0;
  falling = 0;
  s.phase = lo8(s.phase - 2);
  s.sprite = kStandingPicture;
  s.byte(kByteCycle) = 0;
  if (thrown_object_gone(world)) s.phase = kPhaseThrow;
  return true;
}

bool beaten_fall_step(ObjectWorld& world, ObjectSlot& s, std::span<const std::uint8_t> profile) {
  if (eighth_run(world)) s.sprite ^= kFallBlink;
  if (!fall_over(s, profile, 22, 21)) return false;
  world.requests.boss_defeated = 1;
  world.requests.final_boss_falling = 1;
  if (s.screen_y > kFloorPassRow) {
    s.phase = kPhaseFallen;
    s.byte(kByteStep) = kLyingRounds;
    s.byte(kByteTimer) = kLyingTime;
    world.requests.music_request.set(kBeatenMusic);
  }
  return true;
}

void fallen_step(ObjectWorld& world, ObjectSlot& s) {
  if (eighth_run(world)) s.sprite ^= kFallBlink;
  std::uint8_t& timer = s.byte(kByteTimer);
  timer = lo8(timer - 1);
  if (timer != 0) return;
  std::uint8_t& rounds = s.byte(kByteStep);
  rounds = lo8(rounds - 1);
  if (rounds != 0) return;
  s.phase = kPhaseLying;
  timer = kBeatenTimeLeft;
  s.sprite = kBeatenPicture;
}

void lying_step(ObjectWorld& world, WorkingSlot& copy) {
  ObjectSlot& s = copy.slot;
  if ((world.clock.frame_count & 15) == 0) s.sprite ^= 1;
  std::uint8_t& timer = s.byte(kByteTimer);
  timer = lo8(timer - 1);
  if (timer < kKneelFrom) s.sprite = kKneelingPicture;
  if (timer != 0) return;
  timer = kRewardPause;
  const std::uint8_t f = face_player(world, s);
  s.phase = kPhaseReward;
  s.sprite = kKneelingPicture;
  place_child(world, copy, kRewardAnim, kRewardSprite, f != 0 ? kFacingRight : 0);
}

void reward_step(ObjectSlot& s) {
  std::uint8_t& timer = s.byte(kByteTimer);
  timer = lo8(timer - 1);
  if (timer != 0) return;
  s.phase = kPhaseLeaving;
  s.sprite = kLeavingPicture;
  s.flip_b = 0;
  s.byte(kByteCycle) = 0;
  timer = kLeavePause;
}

void leaving_step(ObjectWorld& world, ObjectSlot& s) {
  if (fourth_run(world)) {
    std::uint8_t& step = s.byte(kByteCycle);
    step = lo8(step + 1);
    if (step == 4) {
      step = 0;
      s.flip_b &= static_cast<std::uint8_t>(~kFacingRight);
    }
    s.sprite = lo8(s.sprite + kLeaveCycle[step]);
    if (step == 3) s.flip_b |= kFacingRight;
  }
  std::uint8_t& timer = s.byte(kByteTimer);
  if (timer != 0) {
    --timer;
    return;
  }
  if (!enemies::even_run(world)) return;
  s.screen_x = lo8(s.screen_x + kLeaveStep);
  if (s.screen_x < kOffTheRoom) return;
  // Off the room: the camera leaves the room mode and the final walk begins.
  s = ObjectSlot{};
  world.requests.room_request.set(kFinalWalkRoom);
  world.counts.slot_changed = 1;
}

// One run of the phase; false when it reports.
bool final_step(ObjectWorld& world, WorkingSlot& copy, std::span<const std::uint8_t> profile) {
  ObjectSlot& s = copy.slot;
  switch (s.phase) {
    case kPhaseWaiting:
      s.phase = kPhaseWaitRoom;
      s.byte(kByteTimer) = kRoomWait;
      place_child(world, copy, kWaitChildAnim, kChildSprite, std::nullopt);
      return true;
    case kPhaseHurt:
      hurt_step(world, s);
      return true;
    case kPhaseBeaten:
      return beaten_fall_step(world, s, profile);
    case kPhaseThrow:
      throw_step(world, copy);
      return true;
    case kPhaseWalkLeft:
    case kPhaseWalkRight:
      walk_step(world, s);
      return true;
    case kPhaseLeapLeft:
    case kPhaseLeapRight:
      return leap_step(world, s, profile);
    case kPhaseLying:
      time_trick(world);
      lying_step(world, copy);
      return true;
    case kPhaseReward:
      time_trick(world);
      reward_step(s);
      return true;
    case kPhaseLeaving:
      time_trick(world);
      leaving_step(world, s);
      return true;
    case kPhaseIntro:
      intro_step(world, s, kIntroSound, std::nullopt);
      return true;
    case kPhaseWaitRoom:
      wait_for_room(world, s, kRoomBlink, kWaitingPicture);
      return true;
    case kPhaseFallen:
      fallen_step(world, s);
      return true;
    default:
      return false;
  }
}

}  // namespace

void vorga_final(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  run_battle_phase(world, copy, run, final_step, nullptr);
}

}  // namespace orv2::objects::bosses::vorga
