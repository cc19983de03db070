/*
 * Three per-run movers, each a phase machine kept in its slot: phase 0 sets flags and a direction,
 * and later phases probe the layout, move one pixel sideways and change phase on what the probes
 * report. The runner adds a hop from bounce_step, with the step byte and byte 24 recording where
 * it is in the rise or fall. The pop-up walker counts its leg in byte 25 and reuses byte 24 as the
 * pixels it has risen, so the sink of phase 4 undoes exactly the rise of phase 3. In the runner
 * and the walker, other phases go to note_unported.
 */
#include "core/objects/enemies/runners.hpp"

#include <algorithm>
#include <array>

#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

constexpr std::uint8_t kFacingRight = 0x20;
// Pixels taken from y per step of the runner's 8-pixel hop.
constexpr std::array<std::uint8_t, 9> kRunnerHop = {2, 1, 2, 1, 1, 1, 0, 0, 0};
// The rise ends after step 7: steps 0..7 take 2+1+2+1+1+1+0+0 = 8 pixels, so entry 8 of kRunnerHop
// is never read while rising.
constexpr std::uint8_t kLastHopStep = 7;
// Cap for the fall index; the table lookup itself is clamped separately to kLastFallStep.
constexpr std::uint8_t kLastRunnerFallStep = 8;
// defeat_mode 2: the runner vanishes and its spawn record stays consumed.
constexpr std::uint8_t kVanishKeepRecord = 2;

constexpr std::size_t kByteFalling = 24;    // runner: 0 rising, 1 falling; pop-up: pixels risen
constexpr std::size_t kByteStepsLeft = 25;  // pop-up: steps to the next pop-up

constexpr std::uint8_t kPopupLow = 0x35, kPopupHigh = 0x37;
constexpr std::uint8_t kPopupReach = 32;
constexpr std::uint8_t kPopupLeg = 48;

constexpr std::uint8_t kItemRise = 8;
constexpr std::uint8_t kBehindBackground = 0x80;
// A pickup whose touch code is 0: it waits for a bump from below.
constexpr std::uint8_t kHiddenItemFlags = 0x80;

void move_x(ObjectSlot& s, int dx) {
  s.set_x(lo16(s.x() + dx));
}

// Rising takes kRunnerHop[index] off y each run and switches to falling once step 7 is done.
// Falling on ground resets both bytes without moving, so the next hop starts from the landing
// height; otherwise y grows by the kFallSteps entry for the index.
void bounce_step(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& index = s.byte(kByteStep);
  std::uint8_t& falling = s.byte(kByteFalling);
  if (falling == 0) {
    if (index < kRunnerHop.size()) s.set_y(lo16(s.y() - kRunnerHop[index]));
    if (index >= kLastHopStep) {
      index = 0;
      falling = 1;
    } else {
      ++index;
    }
    return;
  }
  if (ground_probe(world, copy, layout, s.x(), s.y())) {
    index = 0;
    falling = 0;
    return;
  }
  s.set_y(lo16(s.y() + kFallSteps[std::min<std::uint8_t>(index, kLastFallStep)]));
  if (index < kLastRunnerFallStep) ++index;
}

}  // namespace

void bouncing_runner(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // The picture cycles on even runs only, in every phase.
  if (even_run(world)) three_picture_step(s.byte(kByteCycle), s.sprite);
  switch (s.phase) {
    case 0:
      s.flags = 0x48;
      s.phase = (s.flip_b & kFacingRight) ? 2 : 1;
      // The start jumps 16 pixels: +16 whenever flip_b is nonzero, −16 otherwise; spawned at x 200
      // with flip_b 0 it begins at x 184 in phase 1.
      move_x(s, s.flip_b != 0 ? 16 : -16);
      return;
    case 1:
    case 2:
      if (s.phase == 1) {
        probe_left_7_11(world, copy, run.layout);
      } else {
        probe_right_7_11(world, copy, run.layout);
      }
      // Setting defeat_mode before despawn keeps the spawn record consumed, so the runner does not
      // come back.
      if (probe_blocked(world)) {
        world.counts.defeat_mode = kVanishKeepRecord;
        world.despawn(copy, run.tables);
        return;
      }
      move_x(s, s.phase == 1 ? -1 : 1);
      // The sideways move comes first, so the ground probe in bounce_step uses the new x.
      bounce_step(world, copy, run.layout);
      return;
    default:
      world.note_unported(run.key);
  }
}

void popup_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& risen = s.byte(kByteFalling);
  std::uint8_t& steps = s.byte(kByteStepsLeft);
  switch (s.phase) {
    case 0:
      s.flip_c = 0x10;
      s.flags = 0x4C;
      face_target(world, s);
      // Leg length in moved pixels; a blocked probe turns the walker without counting a step.
      steps = kPopupLeg;
      return;
    case 1:
    case 2:
      if (fourth_run(world)) s.sprite ^= 1;
      if (s.phase == 1) {
        probe_left_7_11(world, copy, run.layout);
      } else {
        probe_right_7_11(world, copy, run.layout);
      }
      if (probe_blocked(world)) {
        // Turning flips the facing bit and the phase but not x: a blocked walker at x 153 stays at
        // 153 on that run.
        s.flip_b ^= kFacingRight;
        s.phase = s.phase == 1 ? 2 : 1;
        return;
      }
      move_x(s, s.phase == 1 ? -1 : 1);
      // From x 100 walking right, the 48th moved pixel lands on x 148 and switches to phase 3 on
      // that same run.
      if (--steps == 0) {
        steps = kPopupLeg;
        s.phase = 3;
        s.sprite = kPopupLow;
      }
      return;
    case 3:
      // Phases 3 and 4 act on even runs only, so each pixel of rise or sink takes two runs.
      if (!even_run(world)) return;
      // The first two acting runs raise the sprite from kPopupLow to kPopupHigh before any rise; a
      // solid metatile 18 pixels above y ends the rise at once, leaving risen at 0.
      if (s.sprite != kPopupHigh) {
        ++s.sprite;
      } else if (ceiling_solid(world, copy, run.layout, s.x(), lo16(s.y() - 18))) {
        s.phase = 4;
      } else {
        s.set_y(lo16(s.y() - 1));
        // With open space above, the rise stops after 32 pixels.
        if (++risen == kPopupReach) s.phase = 4;
      }
      return;
    case 4:
      if (!even_run(world)) return;
      if (s.sprite != kPopupLow) {
        --s.sprite;
        return;
      }
      // It sinks as far as it rose; one that could not rise walks on at once.
      if (risen != 0) {
        s.set_y(lo16(s.y() + 1));
        --risen;
      }
      // face_target is called on every acting run that finds risen at 0, including the run whose
      // sink just brought it there.
      if (risen == 0) face_target(world, s);
      return;
    default:
      world.note_unported(run.key);
  }
}

// Phase 0, and any phase above 5, keep the item hidden and re-arm it every run; nothing here
// leaves phase 0. Phase 1 rises one pixel a run for 8 runs, then phases 2..5 pass modes 0..3 to
// walk_and_fall.
void emerging_item(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& risen = s.byte(kByteFalling);
  if (s.phase == 1) {
    s.set_y(lo16(s.y() - 1));
    if (++risen == kItemRise) {
      s.phase = 3;
      s.flip_a = 0;  // in front of the background
    }
    return;
  }
  if (s.phase >= 2 && s.phase <= 5) {
    walk_and_fall(world, copy, run.layout, lo8(s.phase - 2));
    return;
  }
  // Behind the background unless setup.vivid is set; risen is cleared so the next rise counts a
  // full 8 pixels.
  s.flip_a = world.setup.vivid == 0 ? kBehindBackground : 0;
  risen = 0;
  s.flags = kHiddenItemFlags;
  world.counts.slot_changed = 1;
}

}  // namespace orv2::objects::enemies
