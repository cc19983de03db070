/*
 * Steps hazards along straight lines. Each behaviour is called once per run on a working copy of a
 * slot and uses the phase byte as a small state machine. Phase 0 sets the slot up, phases 1 and 2
 * are the two directions of travel, and other phases either wait for the player or report
 * themselves through note_unported. Steps and picture changes are paced by even_run and
 * fourth_run. count_leg counts legs in slot bytes and swaps phases 1 and 2 by XOR with 3 when a
 * leg runs out.
 */
#include "core/objects/enemies/pacers.hpp"

#include <cstdlib>

#include "core/objects/enemies/slot_motion.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

// Steps left on the leg, and the full leg (the horizontal pacer keeps them the other way round).
constexpr std::size_t kByteLeg = 24;
constexpr std::size_t kByteFullLeg = 25;
constexpr std::uint8_t kFlagsHazard = 0x48;
constexpr std::uint8_t kFlagsHazardSolid = 0x4C;
constexpr std::uint8_t kFlashOff = 0x10;

// Counts a leg down; at its last step the leg reloads and phase 1 and 2 swap. True on a turn.
bool count_leg(ObjectSlot& s, std::uint8_t& left, std::uint8_t reload) {
  // A turn comes only when left is 1 before the call, so a leg loaded with n lasts n calls: 3 goes
  // to 2, then 1, and the third call reloads.
  if (left != 1) {
    left = lo8(left - 1);
    return false;
  }
  left = reload;
  // XOR with 3 turns phase 1 into 2 and phase 2 into 1.
  s.phase ^= 3;
  return true;
}

}  // namespace

void pacer(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 0) {
    // Here byte 25 is the counter and byte 24 the reload. The first leg is 56 steps from the spawn
    // and every later leg 112, so it paces 56 pixels either side of where it started.
    s.byte(kByteFullLeg) = 56;  // the first leg starts from the middle
    s.byte(kByteLeg) = 112;
    s.flags = kFlagsHazard;
    face_target(world, s);
  }
  // Setup and movement share a run: after the phase-0 setup it falls through and already steps if
  // the run is even.
  if (!even_run(world)) return;
  s.sprite ^= 1;
  if (s.phase > 2) {
    world.note_unported(run.key);
    return;
  }
  shift_x(s, s.phase == 1 ? -1 : 1);
  // Only this pacer flips its facing bit at each turn.
  if (count_leg(s, s.byte(kByteFullLeg), s.byte(kByteLeg))) s.flip_b ^= kFacesRight;
}

void vertical_pacer(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 0) {
    // Both bytes start at 64 and phase is set to 1 directly, so it first moves down 64 pixels,
    // then paces 64 up and 64 down.
    s.byte(kByteLeg) = s.byte(kByteFullLeg) = 64;
    s.flags = kFlagsHazard;
    s.phase = 1;
  }
  if (!even_run(world)) return;
  s.sprite ^= 1;
  if (s.phase > 2) {
    world.note_unported(run.key);
    return;
  }
  shift_y(s, s.phase == 1 ? 1 : -1);
  count_leg(s, s.byte(kByteLeg), s.byte(kByteFullLeg));
}

void pausing_vertical_pacer(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  ObjectSlot& s = copy.slot;
  if (fourth_run(world)) s.sprite ^= 1;
  if (s.phase == 0) {
    s.byte(kByteLeg) = 48;
    s.flip_c = kFlashOff;
    s.flags = kFlagsHazardSolid;
    s.phase = 1;
    return;
  }
  // Phases other than 1 and 2 do nothing beyond the picture toggle, and nothing is reported.
  if ((s.phase != 1 && s.phase != 2) || !even_run(world)) return;
  std::uint8_t& pause = s.byte(kByteTimer);
  if (pause != 0) {
    --pause;
    return;
  }
  shift_y(s, s.phase == 1 ? -1 : 1);
  // Legs are 48 pixels with a fixed reload of 48. After each turn it rests for 16 even runs, about
  // 32 runs, before moving the other way.
  if (count_leg(s, s.byte(kByteLeg), 48)) pause = 16;
}

void near_bobber(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  switch (s.phase) {
    case 0:
      s.phase = 3;
      s.byte(kByteLeg) = s.byte(kByteFullLeg) = 8;
      s.flags = kFlagsHazard;
      return;
    case 3:
      // The player within 31 pixels either way (8-bit distance).
      if (lo8(world.scan.target_x - s.x_lo - 32) < 193) return;
      // Reached when target_x - x_lo is within -31..31. For 31, 31 - 32 wraps to 255, and for -31
      // the result is 193, so neither is below 193. For 32 the value is 0 and for -32 it is 192,
      // so it keeps waiting.
      s.phase = 1;
      s.sprite |= 1;
      return;
    case 1:
    case 2:
      // Once started it bobs 8 pixels up and down on every run, with no even-run pacing, and never
      // goes back to waiting.
      shift_y(s, s.phase == 1 ? -1 : 1);
      count_leg(s, s.byte(kByteLeg), s.byte(kByteFullLeg));
      return;
    default:
      world.note_unported(run.key);
      return;
  }
}

void wobbling_hider(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& wobbles = s.byte(kByteCycle);
  std::uint8_t& left = s.byte(kByteLeg);
  std::uint8_t& down = s.byte(kByteStep);
  std::uint8_t& wait = s.byte(kByteTimer);
  constexpr std::uint8_t kHiddenPicture = 123;
  // Also used for the first run. The direction byte is not reset, but three legs toggle it only
  // twice, so each wobble starts in the same direction.
  const auto start_wobbling = [&] {
    wobbles = left = s.byte(kByteFullLeg) = 3;
    s.flags = kFlagsHazardSolid;
    s.phase = 1;
  };
  switch (s.phase) {
    case 1:
      shift_y(s, down != 0 ? 1 : -1);
      if (left != 1) {
        --left;
      } else if (wobbles == 1) {
        s.phase = 2;
        wobbles = 0;
        left = 0;
        s.flags = 0;  // harmless while it hides
      } else {
        --wobbles;
        left = s.byte(kByteFullLeg);
        down ^= 1;
      }
      return;
    case 2: {
      if (!fourth_run(world)) return;
      const std::uint8_t was = s.sprite;
      s.sprite = lo8(s.sprite + 1);
      // The move to phase 3 is decided on the picture before the increment, so phase 3 begins
      // showing 124.
      if (was != kHiddenPicture) return;
      s.phase = 3;
      wait = 32;
      return;
    }
    case 3:
      // The 32-run wait counts down on every run; only the picture steps back on fourth runs.
      if (wait != 0) {
        --wait;
        return;
      }
      if (!fourth_run(world)) return;
      if (s.sprite != kHiddenPicture) {
        s.sprite = lo8(s.sprite - 1);
        return;
      }
      s.sprite = kHiddenPicture - 1;
      wait = 0;
      start_wobbling();
      return;
    default:  // the first run, and any phase it does not know, start it over
      start_wobbling();
      return;
  }
}

// Flags and flash are set again on every run in phase 0, which lasts until the 8-bit distance to
// the player is under 48 either way.
void extending_piston(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 0) {
    s.flags = kFlagsHazard;
    s.flip_c = kFlashOff;
    if (std::abs(int{distance_8bit(world, s)}) < 48) s.phase = 1;
    return;
  }
  if (!fourth_run(world)) return;
  if (s.phase > 2) {
    world.note_unported(run.key);
    return;
  }
  constexpr std::uint8_t kOutPicture = 40, kInPicture = 38;
  const bool out = s.phase == 1;
  // Phase 1 counts the picture up towards 40 and moves down 8 pixels per step, and phase 2 counts
  // down to 38 and moves up. The next picture is worked out before the wait check but only stored
  // when a step is taken.
  const std::uint8_t sprite = lo8(s.sprite + (out ? 1 : -1));
  const bool end = sprite == (out ? kOutPicture : kInPicture);
  std::uint8_t& wait = s.byte(kByteTimer);
  if (wait != 0) {
    --wait;
    return;
  }
  shift_y(s, out ? 8 : -8);
  s.sprite = sprite;
  // At an end picture it waits 8 fourth runs and swaps phase. From 38 in phase 1 it goes to 39
  // with y+8, then 40 with y+16, waits, then 39 and 38 on the way back.
  wait = end ? 8 : 0;
  if (end) s.phase ^= 3;
}

}  // namespace orv2::objects::enemies
