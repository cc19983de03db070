/*
 * Runs three enemies as phase machines on the working copy of their slot; each call advances one
 * step. The shared clock gates the pace: even_run, eighth_run and the frame divider decide which
 * runs move, animate or count. Any phase a behaviour does not handle is reported under the run's
 * key. Phases 1 and 2 mean walking left or right for the sleeper and the flashing walker alike;
 * the sleeper's 3 and 4 are falling, and the walker's 3 and 4 are staring.
 */
#include "core/objects/enemies/sleepers_and_hiders.hpp"

#include <cstdlib>

#include "core/objects/enemies/slot_motion.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/simple_behaviours.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

// Sleeper.
constexpr std::uint8_t kSleeperPlatform = 0x20;
// Counted on every run in phase 5, although the sprite only toggles on even runs.
constexpr std::uint8_t kShakeRuns = 32;
// Phase 6 ends when the stepped sprite reaches this value.
constexpr std::uint8_t kAwakeSprite = 0x3E;
constexpr std::uint8_t kSleeperBumpSound = 1;
constexpr std::uint8_t kHitStoodOn = 0x08;  // hit bit 3: the player stands on the object

// Flashing walker.
constexpr std::size_t kByteStare = 16;
// Counted only on even runs, so a stare lasts 80 runs.
constexpr std::uint8_t kStareRuns = 40;
constexpr std::uint8_t kWalkPause = 36;
constexpr std::uint8_t kWalkSprite = 0x40, kStareSprite = 0x44;

// Ambusher.
constexpr std::size_t kByteCreep = 25;
// Serves both as the wait before creeping and as the number of one-pixel creep steps.
constexpr std::uint8_t kCreepRuns = 24;
// The test is strict, so the ambusher keeps waiting at 39 pixels but not at 40.
constexpr int kAmbushReach = 40;
constexpr std::uint8_t kRushSound = 16;
constexpr std::uint32_t kReleaseKey = 0x5B2BF;

// Odd runs only test the ground. Walking without ground adds 2 to the phase, which starts a fall.
// Falling onto ground subtracts 2 and resets the step byte. Falling with no ground drops one step.
// Even runs move one pixel in the direction of phase bit 0 (odd means left), even while falling.
void sleeper_walk(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  const bool walking = s.phase <= 2;
  if (!even_run(world)) {
    const bool ground = ground_probe(world, copy, run.layout, s.x(), s.y());
    if (walking) {
      if (!ground) s.phase = lo8(s.phase + 2);
    } else if (ground) {
      // Resets the fall step byte before walking resumes.
      s.byte(kByteStep) = 0;
      s.phase = lo8(s.phase - 2);
    } else {
      fall_one_step(s, s.byte(kByteStep));
    }
    return;
  }
  if (walking) s.sprite ^= 1;
  const bool left = (s.phase & 1) != 0;
  shift_x(s, left ? -1 : 1);
  if (left) {
    probe_left_11_11(world, copy, run.layout);
  } else {
    probe_right_11_11(world, copy, run.layout);
  }
  // It does not turn: it only thumps against the wall.
  if (probe_blocked(world)) world.requests.sfx_request_3 = kSleeperBumpSound;
}

// The player counts as right only when strictly right of x. Phases 4 and 3 are the staring phases,
// and subtracting 2 later gives walking phases 2 and 1 in the same direction.
void stare(const ObjectWorld& world, ObjectSlot& s) {
  const bool player_right = s.x() < world.scan.target_x;
  s.flip_b = player_right ? kFacesRight : 0;
  s.phase = player_right ? 4 : 3;
  s.sprite = kStareSprite;
  s.flip_c = 0;
  s.flags = 0x4D;
}

// The ambusher has left the picture sideways.
bool ambusher_gone(const ObjectWorld& w, const ObjectSlot& s) {
  if (!w.wide_view()) return s.screen_x >= 184;
  const int centre = w.view.camera_x + w.view.view_offset_x;
  const int x = s.x();
  return x < centre - 88 - w.view.view_margin_x || x >= centre + w.view.view_margin_x + 96;
}

// The player is near enough to keep the ambusher in hiding.
bool ambusher_waits(const ObjectWorld& w, const ObjectSlot& s) {
  // The wide view compares full 16-bit x values; the console view uses the 8-bit distance.
  if (w.wide_view()) return std::abs(int{w.scan.target_x} - int{s.x()}) < kAmbushReach;
  return std::abs(int{distance_8bit(w, s)}) < kAmbushReach;
}

}  // namespace

void sleeper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  switch (s.phase) {
    case 0:
      s.flags = kSleeperPlatform;
      // The reach test is inclusive, so a distance of exactly 63 wakes it.
      if (player_within(world, s, 63)) s.phase = 5;
      return;
    case 1:
    case 2:
    case 3:
    case 4:
      sleeper_walk(world, copy, run);
      return;
    case 5:
      if (even_run(world)) s.sprite ^= 1;
      if (++s.byte(kByteCycle) != kShakeRuns) return;
      s.byte(kByteCycle) = 0;
      s.phase = 6;
      return;
    case 6:
      // Each eighth run steps the sprite by one until it reaches the awake picture.
      if (!eighth_run(world)) return;
      if (++s.sprite != kAwakeSprite) return;
      face_target(world, s);
      s.flags = 0x4D;
      // Example: x 0x0A40 has high byte 0x0A. A player at y 0x120 is carried to 0x116, and a carry
      // already set to 0x118 becomes 0x10E.
      if (s.hit & kHitStoodOn) {
        // The awake picture stands taller: the player on it is lifted by the high byte of the
        // sleeper's x, as the console does (0..15 pixels with the coordinate mask).
        const std::uint16_t feet = world.mailbox.carry_y.present ? world.mailbox.carry_y.value
                                                                 : world.snapshot.player_y;
        world.mailbox.carry_y.set(lo16(feet - s.x_hi));
      }
      return;
    default:
      world.note_unported(run.key);
  }
}

// Phase 0 stares at once. Phases 1 and 2 flash on even runs, wait out the pause timer, then step
// the four-picture cycle on even runs before deciding whether to stare or to walk one pixel.
void flashing_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  switch (s.phase) {
    case 0:
      stare(world, s);
      return;
    case 1:
    case 2: {
      if (even_run(world)) flash_toggle(world, s);
      std::uint8_t& pause = s.byte(kByteTimer);
      if (pause != 0) {
        // A timer of 1 drops to 0 and falls through, so the same run switches to the walking
        // picture and may step. A pause of 36 therefore ends on its 36th run.
        if (pause-- > 1) return;
        s.sprite = kWalkSprite;
        s.flags = 0x4C;
      }
      if (!even_run(world)) return;
      if (!four_step_cycle(world, s, kFourPictureCycle, run.key)) return;
      // Checked only on even runs, after the picture step, so both conditions must meet.
      if ((world.frame_inputs.divider & 0x3F) == 0) {
        stare(world, s);
        return;
      }
      const bool right = s.phase == 2;
      shift_x(s, right ? 1 : -1);
      if (right) {
        probe_right_7_11(world, copy, run.layout);
      } else {
        probe_left_7_11(world, copy, run.layout);
      }
      if (probe_blocked(world)) turn_round(s);
      return;
    }
    case 3:
    case 4:
      if (!even_run(world)) return;
      s.sprite ^= 1;
      if (++s.byte(kByteStare) != kStareRuns) return;
      s.byte(kByteStare) = 0;
      // Phase 3 becomes 1 and phase 4 becomes 2, so the walk resumes in the direction it stared.
      s.phase = lo8(s.phase - 2);
      s.byte(kByteTimer) = kWalkPause;
      return;
    default:
      world.note_unported(run.key);
  }
}

// Phase 0 lowers it 2 pixels, hides it and loads both counters; face_target is the only step that
// can take it out of phase 5. In phases 1 and 2 it waits 24 runs, then creeps 24 pixels. In phases
// 3 and 4 it rushes 3 pixels per run until it leaves the view, and is then respawned from its
// link.
void ambusher(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  switch (s.phase) {
    case 0:
      shift_y(s, 2);
      s.flip_a = 0x80;  // behind the scenery
      s.flip_b = 0;
      s.flags = 0x4A;
      s.byte(kByteCreep) = kCreepRuns;
      s.byte(kByteTimer) = kCreepRuns;
      s.phase = 5;
      return;
    case 5:
      if (!ambusher_waits(world, s)) face_target(world, s);
      return;
    case 1:
    case 2: {
      std::uint8_t& timer = s.byte(kByteTimer);
      if (timer != 0) {
        --timer;
        return;
      }
      shift_x(s, s.phase == 1 ? -1 : 1);
      if (--s.byte(kByteCreep) != 0) return;
      s.flip_a = 0;
      s.phase = lo8(s.phase + 2);
      world.requests.sfx_request_2 = kRushSound;
      return;
    }
    case 3:
    case 4:
      shift_x(s, s.phase == 3 ? -3 : 3);
      if (!ambusher_gone(world, s)) return;
      // If the respawn is not done, the release key is reported instead.
      if (!world.respawn_from_link(copy, run.tables).done()) world.note_unported(kReleaseKey);
      return;
    default:
      world.note_unported(run.key);
  }
}

}  // namespace orv2::objects::enemies
