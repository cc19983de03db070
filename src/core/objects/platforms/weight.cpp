/*
 * Runs the platforms that react to the player's weight. Each routine is called once per run on a
 * working slot copy, keeps its state in the slot's phase and numbered bytes, and idles until
 * stood_on reports the player aboard. The two lifts share lift_step, which rises while the player
 * stays and, after a 16-run delay, sinks back to the starting height once the player leaves.
 * sinking_platform does the same in the other direction and goes back to its origin through
 * respawn_from_link at the bottom. Vertical moves go through shift_y, carried moves through the
 * carry helpers, and unhandled phases through note_unported.
 */
#include "core/objects/platforms/weight.hpp"

#include "core/objects/enemies/slot_motion.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/platforms/carry.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::platforms {

namespace {

using enemies::shift_y;

constexpr std::size_t kByteTravel = 24;      // pixels of travel left (or done, returning)
constexpr std::size_t kByteFullTravel = 25;  // the whole travel
constexpr std::uint8_t kFlagsHazard = 0x48;
constexpr std::uint8_t kFlashOff = 0x10;
constexpr std::uint8_t kReturnDelay = 16;  // runs a lift waits after the player leaves
constexpr std::uint8_t kBehindBackground = 0x80;
// The sinking platform reports the routine that puts it back when that fails.
constexpr std::uint32_t kRespawnKey = 0x5B2BF;

// Phases 1 (rising while stood on, carrying the player) and 2 (after the player left: a
// 16-run wait, then back down to the starting height) of the lifts.
void lift_step(ObjectWorld& world, ObjectSlot& s) {
  // travel counts the pixels still to rise. It falls to 0 at the top and climbs back to
  // kByteFullTravel on the way down, so one byte gives both limits.
  std::uint8_t& travel = s.byte(kByteTravel);
  std::uint8_t& delay = s.byte(kByteTimer);
  if (s.phase == 1) {
    if (!stood_on(s)) {
      s.phase = 2;
      delay = kReturnDelay;
      return;
    }
    // At the top the lift holds still and carries nothing, so the player's carry stops changing.
    if (travel == 0) return;
    --travel;
    shift_y(s, -1);
    carry_player_y(world, -1);
    return;
  }
  // Boarding again during the wait or the descent resumes the climb from where it is, with the
  // travel that remains.
  if (stood_on(s)) {
    s.phase = 1;
    delay = 0;
    return;
  }
  // Set to 16 on leaving, delay counts down for 15 runs. The run that finds it at 1 clears it and
  // makes the first downward step, and after that it moves one pixel per run.
  if (delay > 1) {
    --delay;
    return;
  }
  delay = 0;
  if (travel == s.byte(kByteFullTravel)) return;
  ++travel;
  shift_y(s, 1);
}

}  // namespace

void sinking_platform(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& travel = s.byte(kByteTravel);
  std::uint8_t& delay = s.byte(kByteTimer);
  switch (s.phase) {
    case 0:
      s.flags = kFlagsPlatform;
      if (!stood_on(s)) return;
      // Sinks 24 pixels; the boarding run itself doesn't move.
      travel = s.byte(kByteFullTravel) = 24;
      s.phase = 1;
      return;
    case 1:
      if (!stood_on(s)) {
        delay = kReturnDelay;
        s.phase = 2;
        return;
      }
      // One pixel per even run, so 24 pixels take 48 runs.
      if (!enemies::even_run(world)) return;
      if (travel != 0) {
        --travel;
        shift_y(s, 1);
        carry_player_y(world, 1);
        return;
      }
      s.phase = 3;  // at the bottom: back to its origin at once
      [[fallthrough]];
    case 3:
      if (!world.respawn_from_link(copy, run.tables).done()) world.note_unported(kRespawnKey);
      return;
    case 2: {
      if (stood_on(s)) {
        s.phase = 1;
        delay = 0;
        return;
      }
      // The same 16-run wait as lift_step: the run returns while the old value is 2 or more. From
      // 1 on, the platform rises a pixel per run, and the 255 from decrementing 0 is reset to 0
      // straight away.
      const std::uint8_t was = delay;
      delay = lo8(delay - 1);
      if (was >= 2) return;
      delay = 0;
      // Rising stops once travel is back at the full 24, the starting height.
      if (travel != s.byte(kByteFullTravel)) {
        ++travel;
        shift_y(s, -1);
      }
      return;
    }
    default:
      world.note_unported(run.key);
      return;
  }
}

void rising_lift(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  switch (s.phase) {
    case 0:
      s.flags = kFlagsPlatform;
      // Phase 3 here is the wait for boarding, so lift_step's phases 1 and 2 are the only moving
      // ones.
      s.phase = 3;
      return;
    case 3:
      if (!stood_on(s)) return;
      s.phase = 1;
      // 64 pixels of rise, and the same value marks the way back.
      s.byte(kByteTravel) = s.byte(kByteFullTravel) = 64;
      return;
    case 1:
    case 2:
      return lift_step(world, s);
    default:
      world.note_unported(run.key);
      return;
  }
}

void tall_lift(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (s.phase > 2) {
    world.note_unported(run.key);
    return;
  }
  if (s.phase == 0) {
    // While idle it flips its picture's low bit every eighth run.
    if (enemies::eighth_run(world)) s.sprite ^= 1;
    s.flags = kFlagsPlatform;
    s.flip_c = kFlashOff;
    if (!stood_on(s)) return;
    s.phase = 1;
    // 96 pixels of rise. Boarding also sets picture 98 and writes 22 to sfx_request_2.
    s.byte(kByteTravel) = s.byte(kByteFullTravel) = 96;
    s.sprite = 98;
    world.requests.sfx_request_2 = 22;
    return;
  }
  // The picture cycle advances on even runs only, but lift_step moves the lift every run.
  if (enemies::even_run(world)) enemies::three_picture_step(s.byte(kByteCycle), s.sprite);
  lift_step(world, s);
}

void drifting_raft(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // byte 25 (kByteFullTravel) counts the drift that remains.
  std::uint8_t& left = s.byte(kByteFullTravel);
  std::uint8_t& wait = s.byte(kByteTimer);
  constexpr std::uint8_t kRestPicture = 188, kDriftPicture = 190;
  switch (s.phase) {
    case 0:
      s.flags = kFlagsPlatform;
      s.phase = 4;
      return;
    case 4:
      if (stood_on(s)) s.phase = 1;
      return;
    // Phase 1 raises the picture one per run until it reaches 190, which starts the drift; from
    // 188 that takes two runs.
    case 1:
      s.sprite = lo8(s.sprite + 1);
      if (s.sprite != kDriftPicture) return;
      left = 112;
      s.phase = 2;
      return;
    case 2:
      if (!enemies::even_run(world)) return;
      // One pixel right per even run, 112 in all. The carry check follows the phase change, so the
      // last step is carried too.
      s.set_x(lo16(s.x() + 1));
      left = lo8(left - 1);
      if (left == 0) {
        s.phase = 3;
        wait = 32;
      }
      if (stood_on(s)) carry_player_x_nudged(world, 1);
      return;
    case 3:
      // After the 32-run wait the picture steps back down one per run to 188, and flags are
      // cleared on the first of those runs.
      if (wait != 0) {
        --wait;
        return;
      }
      if (s.sprite == kRestPicture) return;
      s.sprite = lo8(s.sprite - 1);
      s.flags = 0;  // it no longer carries
      return;
    default:
      world.note_unported(run.key);
      return;
  }
}

void trap_platform(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& leg = s.byte(kByteTravel);
  std::uint8_t& timer = s.byte(kByteTimer);
  switch (s.phase) {
    case 0:
      // Both the downward and upward legs of the stamping are 48 pixels.
      leg = s.byte(kByteFullTravel) = 48;
      s.flags = kFlagsPlatform;
      s.flip_c = kFlashOff;
      s.phase = 3;
      return;
    case 3:
      if (!stood_on(s)) return;
      // timer = 4 gives three waiting runs; the fourth run springs the trap.
      timer = 4;
      s.sprite = 0xDD;  // giving way
      shift_y(s, 8);
      s.phase = 4;
      return;
    case 4:
      if (timer != 1) {
        timer = lo8(timer - 1);
        return;
      }
      // On springing, the trap jumps left by the row's byte_1 and up 64 pixels, then starts
      // stamping downward.
      s.set_x(lo16(s.x() - run.args.byte_1));
      shift_y(s, -64);
      timer = 0;
      s.flags = kFlagsHazard;  // the stamper hurts
      s.sprite = 0xC1;
      s.flip_a = kBehindBackground;
      s.phase = 1;
      return;
    case 1:
    case 2: {
      // 4 pixels per run, or 2 in easy mode, so a 48-pixel leg takes 12 or 24 runs.
      const std::uint8_t step = world.setup.easy_mode != 0 ? 2 : 4;
      const bool down = s.phase == 1;
      // The move comes before the check, so the run that finds leg equal to step still moves, and
      // the leg covers exactly its 48 pixels.
      shift_y(s, down ? step : -step);
      if (leg != step) {
        leg = lo8(leg - step);
        return;
      }
      leg = s.byte(kByteFullTravel);
      // XOR with 3 swaps phase 1 (down) and phase 2 (up).
      s.phase ^= 3;
      if (down) world.requests.sfx_request_2 = 10;  // the stamp lands
      return;
    }
    default:
      world.note_unported(run.key);
      return;
  }
}

void crumbling_platform(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // Easy mode's platforms have their own pictures from 224 on.
  const auto crumble = [&](std::uint8_t cracks, std::uint8_t gone) {
    // Crumbling advances one picture every eighth run. Stepping past cracks requests
    // sfx_request_3, and stepping past gone removes the platform through despawn.
    if (!enemies::eighth_run(world)) return;
    if (s.sprite == cracks) {
      s.sprite = lo8(cracks + 1);
      world.requests.sfx_request_3 = 1;
    } else if (s.sprite == gone) {
      s.sprite = lo8(gone + 1);
      world.despawn(copy, run.tables);
    } else {
      s.sprite = lo8(s.sprite + 1);
    }
  };
  switch (s.phase) {
    case 0:
      if (world.setup.easy_mode != 0) s.sprite = 224;
      s.flags = kFlagsPlatform;
      s.phase = 1;
      return;
    case 1:
      // While intact, the picture's low bit flips on even runs.
      if (enemies::even_run(world)) s.sprite ^= 1;
      // Easy mode crumbles through pictures 225 to 227, the normal mode through 205 to 207.
      if (stood_on(s)) s.phase = world.setup.easy_mode != 0 ? 3 : 2;
      return;
    case 2:
      return crumble(205, 207);
    case 3:
      return crumble(225, 227);
    default:
      world.note_unported(run.key);
      return;
  }
}

}  // namespace orv2::objects::platforms
