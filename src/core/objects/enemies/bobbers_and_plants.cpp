/*
 * Four enemy behaviours, each run on a working copy and driven by its phase byte: a vertical
 * bobber, a pipe plant, a horizontal shuttle and a firing pipe plant. The first run in phase 0
 * (for the firing plant, its default case) sets flags and counters. Unknown phases and step
 * indices outside the tables are reported with note_unported under the running key. Pacing comes
 * from the even, fourth and eighth-run helpers. The firing plant's shot goes out through the
 * pending spawn fields and spawn_dynamic.
 */
#include "core/objects/enemies/bobbers_and_plants.hpp"

#include <array>
#include <cstdlib>

#include "core/objects/child_spawning.hpp"
#include "core/objects/enemies/slot_motion.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/simple_behaviours.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

// A quarter of a bob: 15 steps of the rise or fall table, 24 pixels.
constexpr std::uint8_t kQuarterSteps = 15;
// Bobber phases: 1 rising and slowing, 2 sinking and slowing, 3 sinking and speeding up, 4
// rising and speeding up; the next quarter of each.
constexpr std::array<std::uint8_t, 5> kNextQuarter = {0, 3, 4, 2, 1};

// Pipe plant: byte 24 the pixels it has risen.
constexpr std::size_t kByteRisen = 24;
// In pipe_plant runs: kFirstWait before the first rise, kTopWait at the top before sinking, and
// kBottomWait at the bottom before the next rise.
constexpr std::uint8_t kFirstWait = 128, kTopWait = 48, kBottomWait = 64;

// Shuttle: byte 25 the steps left in this stretch.
constexpr std::size_t kByteStretch = 25;
// The first shuttle stretch is half of kStretch, so the shuttle starts mid-path. Each turn
// restarts the stretch at 96 steps and flashes for 16 of them.
constexpr std::uint8_t kFirstStretch = 48, kStretch = 96, kTurnFlash = 16;

// Firing pipe plant: byte 24 the travel left, byte 25 the full travel.
constexpr std::size_t kByteTravelLeft = 24;
constexpr std::size_t kByteTravel = 25;
constexpr std::uint8_t kPlantTravel = 32;
constexpr std::uint8_t kLooksDown = 18, kLooksUp = 20;  // +1: the mouth open
constexpr std::uint8_t kShotAnim = 0x0E, kShotSprite = 0x16;
constexpr std::uint8_t kShotDown = 0x40;  // facing bit of a shot aimed downwards
constexpr int kPlantShyReach = 24;

// The plant looks up at a player above it, or down.
std::uint8_t plant_look(const ObjectWorld& world, const ObjectSlot& s) {
  // Returns kLooksUp when the plant's y is less than the target's y, else kLooksDown; equal y
  // gives kLooksDown.
  return s.y() < world.scan.target_y ? kLooksUp : kLooksDown;
}

}  // namespace

void vertical_bobber(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // The sprite toggles on every even run, before any phase check, so it also toggles on the first
  // run and in phases that report.
  if (even_run(world)) s.sprite ^= 1;
  if (s.phase == 0) {
    s.flags = 0x56;
    s.flip_c = 0x10;
    // Starts in phase 2 when the target's y is greater than the bobber's, else in phase 1.
    s.phase = world.scan.target_y > s.y() ? 2 : 1;
    return;
  }
  if (s.phase > 4) {
    world.note_unported(run.key);
    return;
  }
  if (!fourth_run(world)) return;
  std::uint8_t& i = s.byte(kByteStep);
  const bool slowing = s.phase <= 2;
  // Phases 1 and 2 read kRiseSteps and phases 3 and 4 read kFallSteps, so the index is checked
  // against the table that phase will use.
  if ((slowing && i >= kRiseSteps.size()) || (!slowing && i >= kFallSteps.size())) {
    world.note_unported(run.key);
    return;
  }
  // Phases 3 and 4 first spend byte kByteTimer, one per fourth run, before they move at all.
  if (!slowing && s.byte(kByteTimer) != 0) {
    --s.byte(kByteTimer);
    return;
  }
  switch (s.phase) {
    case 1:
      shift_y(s, -kRiseSteps[i]);
      break;
    case 2:
      shift_y(s, kRiseSteps[i]);
      break;
    case 3:
      shift_y(s, kFallSteps[i]);
      break;
    default:
      shift_y(s, -kFallSteps[i]);
  }
  // After 15 steps the index resets and kNextQuarter chains the phases 1 → 3 → 2 → 4 → 1.
  if (++i != kQuarterSteps) return;
  i = 0;
  s.phase = kNextQuarter[s.phase];
}

void pipe_plant(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // On fourth runs the picture advances, and the whole run ends here when four_step_cycle returns
  // false.
  if (fourth_run(world) && !four_step_cycle(world, s, kFourPictureCycle, run.key)) return;
  std::uint8_t& wait = s.byte(kByteTimer);
  std::uint8_t& risen = s.byte(kByteRisen);
  switch (s.phase) {
    case 0:
      s.phase = 1;
      s.flags = 0x4D;
      s.flip_a = 0x80;
      wait = kFirstWait;
      return;
    case 1: {
      if (wait != 0) {
        --wait;
        return;
      }
      std::uint8_t& i = s.byte(kByteStep);
      if (i > kQuarterSteps) {
        world.note_unported(run.key);
        return;
      }
      shift_y(s, -kRiseSteps[i]);
      // risen adds up the pixels climbed, modulo 256, so phase 2 can sink back exactly that far,
      // one pixel per even run.
      risen = lo8(risen + kRiseSteps[i]);
      if (++i != kQuarterSteps) return;
      wait = kTopWait;
      s.phase = 2;
      i = 0;
      return;
    }
    case 2:
      if (wait != 0) {
        --wait;
        return;
      }
      if (!even_run(world)) return;
      shift_y(s, 1);
      if (--risen != 0) return;
      wait = kBottomWait;
      s.phase = 1;
      return;
    default:
      world.note_unported(run.key);
  }
}

void horizontal_shuttle(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // The first run moves the shuttle up 4 pixels, and face_target sets the facing, before stretch,
  // flash flip_c and flags are set.
  if (s.phase == 0) {
    shift_y(s, -4);
    face_target(world, s);
    s.byte(kByteStretch) = kFirstStretch;
    s.flip_c = 16;
    s.flags = 0x48;
    return;
  }
  if (s.phase > 2) {
    world.note_unported(run.key);
    return;
  }
  std::uint8_t& flash = s.byte(kByteTimer);
  if (flash != 0) {
    flash_toggle(world, s);
    // While the turn flash lasts, each run toggles it, and flip_c returns to 0x10 when the count
    // reaches 0.
    if (--flash == 0) s.flip_c = 0x10;
  }
  shift_x(s, s.phase == 1 ? -1 : 1);
  if (--s.byte(kByteStretch) != 0) return;
  // XOR with 3 swaps phase 1 (left) and phase 2 (right).
  s.phase ^= 3;
  s.byte(kByteStretch) = kStretch;
  flash = kTurnFlash;
}

void firing_pipe_plant(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // With contact off (the player travels through a pipe) the plant goes away.
  if (world.snapshot.pipe_flag != 0) {
    world.despawn(copy, run.tables);
    return;
  }
  std::uint8_t& left = s.byte(kByteTravelLeft);
  std::uint8_t& timer = s.byte(kByteTimer);
  switch (s.phase) {
    case 1:
      s.sprite = plant_look(world, s);
      shift_y(s, -1);
      // left is decremented after the test, so the plant rises on 32 runs and fires on the run
      // that finds left at 1.
      if (left-- != 1) return;
      s.sprite = lo8(s.sprite + 1);
      s.phase = 2;
      timer = 48;
      world.pending.spawn_anim = kShotAnim;
      world.pending.spawn_sprite = kShotSprite;
      // The shot takes the plant's facing, plus kShotDown when the target's y is greater than the
      // plant's.
      world.pending.spawn_facing = lo8(s.flip_b | (s.y() < world.scan.target_y ? kShotDown : 0));
      spawn_dynamic(world, s);
      return;
    case 2:
      // The open mouth lasts 48 runs. Then the plant sinks back kByteTravel pixels with the mouth
      // closed again.
      if (timer-- != 1) return;
      s.phase = 3;
      left = s.byte(kByteTravel);
      s.sprite = lo8(s.sprite - 1);
      return;
    case 3:
      s.sprite = plant_look(world, s);
      shift_y(s, 1);
      if (left-- != 1) return;
      s.phase = 4;
      timer = 4;
      return;
    case 4:
      if (!eighth_run(world)) return;
      // Phase 4 counts its 4 down only on eighth runs, so the plant rests for four of them before
      // phase 0.
      if (timer-- == 1) s.phase = 0;
      return;
    // Phase 0 and every phase above 4 land here: the plant turns toward the target and stays
    // behind the pipe, and it rises only when the absolute distance_8bit value is 24 or more.
    default: {
      const bool player_right = world.scan.target_x >= s.x();
      s.flip_b = static_cast<std::uint8_t>((s.flip_b & ~kFacesRight) | (player_right ? kFacesRight : 0));
      s.flip_a = 0x80;  // behind the pipe
      if (std::abs(int{distance_8bit(world, s)}) < kPlantShyReach) return;
      s.phase = 1;
      left = kPlantTravel;
      s.byte(kByteTravel) = kPlantTravel;
      s.flags = 0x44;
    }
  }
}

}  // namespace orv2::objects::enemies
