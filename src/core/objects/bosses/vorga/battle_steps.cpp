/*
 * Shared steps for the three battle phases: each phase's behaviour hands its own pictures, sounds
 * and phase numbers to these helpers. The helpers move the slot through its phase byte, using slot
 * byte kByteTimer as a countdown and kByteFalling to tell the rise of a hop from its fall. They
 * also write to world state: level time, shake and timer requests, and the boss's intro_blink and
 * room_signal. run_battle_phase is the entry for every run: hit intake, then the phase step, then
 * the exit.
 */
#include "core/objects/bosses/vorga/battle_steps.hpp"

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/bosses/room_steps.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::bosses::vorga {

namespace {

using enemies::eighth_run;

constexpr std::uint8_t kTrickTimeLow = 5;
constexpr std::uint8_t kPhaseFight = 3;
constexpr std::uint8_t kPhaseIntro = 11;
constexpr std::uint8_t kPhaseLying = 6;
constexpr std::uint8_t kPhaseExit = 8;
constexpr std::uint8_t kLyingTime = 0x80;
constexpr std::uint8_t kHopPicture = 0x4C;

}  // namespace

void time_trick(ObjectWorld& world) {
  std::uint16_t& time = world.frame_inputs.level_time;
  // Only the low byte is replaced: 0x0312 becomes 0x0305.
  time = static_cast<std::uint16_t>((time & 0xFF00) | kTrickTimeLow);
  world.requests.timer_request.set(time);
}

void shake(ObjectWorld& world, std::uint8_t value) {
  world.requests.shake_request.set(value);
  world.boss.quake_flag = 1;
}

std::uint8_t face_player(const ObjectWorld& world, ObjectSlot& s) {
  // A level x counts as left and gives 1, so callers add f to a left-facing phase to get the
  // right-facing one.
  const std::uint8_t f = s.screen_x <= world.room.player_screen_x ? 1 : 0;
  s.flip_b = f != 0 ? kFacingRight : 0;
  return f;
}

void intro_step(ObjectWorld& world, ObjectSlot& s, std::uint8_t sound, std::optional<std::uint8_t> picture) {
  const std::uint16_t time = world.frame_inputs.level_time;
  // Time 0 is checked first, so the fight starts even if the mark was never seen.
  if (time == 0) {
    s.phase = kPhaseFight;
    s.flags = kFightFlags;
    if (picture) s.sprite = *picture;
    world.boss.intro_blink = 0;
    return;
  }
  const bool at_mark = (time & 0xFF) == kIntroTimeLow;
  if (at_mark) {
    world.requests.sfx_request_2 = sound;
    world.boss.intro_blink = 1;
  }
  // intro_blink keeps the blink going after the mark's frame until time 0 clears it.
  if ((at_mark || world.boss.intro_blink != 0) && eighth_run(world)) s.sprite ^= 1;
}

void wait_for_room(ObjectWorld& world, ObjectSlot& s, std::uint8_t blink, std::uint8_t waiting_picture) {
  if (world.boss.room_signal == 0) return;
  if (eighth_run(world)) s.sprite ^= blink;
  std::uint8_t& timer = s.byte(kByteTimer);
  // The timer wraps from 0 to 255, so a zero timer waits 256 runs.
  timer = lo8(timer - 1);
  if (timer != 0) return;
  s.phase = kPhaseIntro;
  s.sprite = waiting_picture;
  world.boss.room_signal = 0;
}

bool beaten_fall(ObjectWorld& world, ObjectSlot& s, std::span<const std::uint8_t> profile) {
  palette_flash(world, s);
  // The test is for a missing result only; a fall still under way returns true without landing.
  if (!fall_over(s, profile, 22, 21)) return false;
  if (s.screen_y > kFloorPassRow) {
    s.phase = kPhaseLying;
    s.byte(kByteTimer) = kLyingTime;
  }
  return true;
}

void lie_beaten(ObjectWorld& world, ObjectSlot& s, std::uint8_t picture) {
  palette_flash(world, s);
  std::uint8_t& timer = s.byte(kByteTimer);
  timer = lo8(timer - 1);
  if (timer != 0) return;
  s.byte(kByteCycle) = 0;
  s.phase = kPhaseExit;
  s.sprite = picture;
  s.flip_b = kFacingRight;
  s.flip_c = 0;
}

bool landing_hop(ObjectSlot& s, std::span<const std::uint8_t> profile, std::uint8_t next_phase,
                 std::optional<std::uint8_t> next_picture) {
  std::uint8_t& timer = s.byte(kByteTimer);
  // The pause runs out before the hop: a timer of 0x30 holds for 48 runs.
  if (timer != 0) {
    --timer;
    return true;
  }
  std::uint8_t& falling = s.byte(kByteFalling);
  std::optional<bool> ended;
  if (falling == 0) {
    ended = rise_over(s, kRise13Table);
  } else {
    ended = fall_over(s, profile, 13, 12);
  }
  if (!ended) return false;
  if (!*ended) return true;
  s.byte(kByteStep) = 0;
  s.byte(kByteCycle) = 0;
  s.sprite = kHopPicture;
  // The hop goes rise then fall: finishing the rise sets falling, and finishing the fall clears it
  // and ends the hop.
  falling ^= 1;
  if (falling == 0) {
    s.phase = next_phase;
    if (next_picture) s.sprite = *next_picture;
  }
  return true;
}

void run_battle_phase(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run, PhaseStep step,
                      PhaseExit exit) {
  ObjectSlot& s = copy.slot;
  if (take_room_hit(world, s)) {
    enter_hurt(world, s, kStompPicture);
    return;
  }
  // This is read before the step, so a run that only enters phase 8 starts the exit on the next
  // run.
  const bool exiting = exit != nullptr && s.phase == kPhaseExit;
  if (!step(world, copy, run.tables.boss_picker_profile)) {
    world.note_unported(run.key);
    return;
  }
  if (exiting) exit(world, s, run.tables);
}

}  // namespace orv2::objects::bosses::vorga
