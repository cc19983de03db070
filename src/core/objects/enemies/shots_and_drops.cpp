/*
 * Per-run behaviours for shots and falling hazards, each a phase machine held in its slot: phase 0
 * or the default case sets flags and a direction, and later phases move with shift_x and shift_y.
 * Falls use the shared kFallSteps table indexed by the step byte, and even_run and fourth_run gate
 * some animation and movement. Bytes 24 and 25, the step byte and the timer byte carry each
 * object's state between runs; phases a behaviour does not handle go to note_unported with its
 * key.
 */
#include "core/objects/enemies/shots_and_drops.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/objects/child_spawning.hpp"
#include "core/objects/enemies/slot_motion.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

constexpr std::uint32_t kReleaseKey = 0x5B2BF;
// flip_b bits read by the shots: bit 0 set flies up, bit 6 set slopes down.
constexpr std::uint8_t kShotUpward = 0x01, kShotDownward = 0x40;
// Set once at launch from flip_b bit 6 and read on every later run.
constexpr std::size_t kByteSlopesDown = 24;

// Knocked-off body: half the pixels it rises per run.
constexpr std::array<std::uint8_t, 9> kBodyRise = {2, 1, 2, 1, 1, 1, 0, 0, 0};
// Phase 1 ends when the index reaches 8, so only entries 0..7 are used.
constexpr std::uint8_t kBodyRiseRuns = 8;

// Shaking faller: byte 25 says which way the next shake goes.
constexpr std::size_t kByteShakeLeft = 25;
constexpr std::uint8_t kFallerSound = 21;
constexpr std::uint8_t kShakeRuns = 16;

// Crusher.
constexpr std::uint8_t kCrusherSound = 10;
// The crusher starts to drop when distance_8bit is under 48 on either side.
constexpr int kCrusherReach = 48;
// Pixels above y that must be solid to stop the crusher's climb.
constexpr int kCrusherTop = 18;

// Egg.
constexpr std::uint8_t kEggSound = 1;
// 128 runs resting, then 63 runs shaking before the hatch.
constexpr std::uint8_t kRestRuns = 128, kShakeRunsBeforeHatch = 63;
constexpr std::uint8_t kEggShakeBits = 0x1B;
constexpr std::uint8_t kHatchedAnim = 62, kHatchedSprite = 112;
constexpr std::size_t kByteKept = 31;

// Sliding item: ground lies 16 pixels below its origin while it slides.
constexpr int kItemFeet = 16;
constexpr std::uint8_t kItemFlags = 0x85;  // pickup of kind 5
constexpr std::uint8_t kCompanionAnim = 0x37, kCompanionSprite = 0x5A;
constexpr std::uint8_t kItemSound = 0x12;
constexpr int kItemSpeed = 3;

}  // namespace

void four_way_shot(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  switch (s.phase) {
    case 0: {
      // Upward shots move one pixel each way a run (phases 1 and 2); others move two pixels flat
      // (3 and 4). Facing right without bit 0 gives phase 4.
      const int side = (s.flip_b & kFacesRight) ? 2 : 1;
      s.phase = lo8(side + ((s.flip_b & kShotUpward) ? 0 : 2));
      // The upward bit is cleared once it has been read.
      s.flip_b &= static_cast<std::uint8_t>(~kShotUpward);
      s.flags = 0x49;
      return;
    }
    case 1:
      shift_x(s, -1);
      shift_y(s, -1);
      return;
    case 2:
      shift_x(s, 1);
      shift_y(s, -1);
      return;
    case 3:
      shift_x(s, -2);
      return;
    case 4:
      shift_x(s, 2);
      return;
    default:
      world.note_unported(run.key);
  }
}

void sloped_shot(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  ObjectSlot& s = copy.slot;
  if (even_run(world)) s.sprite ^= 1;
  if (s.phase == 1 || s.phase == 2) {
    shift_x(s, s.phase == 1 ? -2 : 2);
    // Two pixels across and one vertical each run, a slope of one in two.
    shift_y(s, s.byte(kByteSlopesDown) != 0 ? 1 : -1);
    return;
  }
  s.flags = 0x40;
  s.phase = (s.flip_b & kFacesRight) ? 2 : 1;
  // Launched 12 px above its origin.
  shift_y(s, -12);
  if (s.flip_b & kShotDownward) s.byte(kByteSlopesDown) = 1;
  s.flip_b &= static_cast<std::uint8_t>(~kShotDownward);
}

void knocked_off_body(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& i = s.byte(kByteStep);
  switch (s.phase) {
    case 0:
      shift_y(s, -20);
      s.flip_b ^= 0x40;  // upside down
      s.phase = 1;
      i = 0;
      s.flags = 0;
      return;
    case 1:
      // Guard for an index beyond the table.
      if (i > kBodyRiseRuns) {
        world.note_unported(run.key);
        return;
      }
      // The rise is twice the table entry: 4+2+4+2+2+2+0+0 = 16 px over eight runs, after the 20
      // px jump of phase 0.
      shift_y(s, -2 * kBodyRise[i]);
      if (i != kBodyRiseRuns) ++i;
      // The run that brings i to 8 starts phase 2 with i reset for the fall.
      if (i == kBodyRiseRuns) {
        s.phase = 2;
        i = 0;
      }
      return;
    case 2: {
      // The test looks at where the body was when the run began.
      const bool gone = left_picture_vertically(world, s);
      // The fall step comes after the test, so the check sees the body before this run's drop.
      fall_one_step(s, i);
      if (!gone) return;
      // Lowers the anim by one, then respawns from the link; a respawn that is not done is
      // reported under kReleaseKey.
      s.anim = lo8(s.anim - 1);
      if (!world.respawn_from_link(copy, run.tables).done()) world.note_unported(kReleaseKey);
      return;
    }
    default:
      world.note_unported(run.key);
  }
}

void shaking_faller(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& timer = s.byte(kByteTimer);
  switch (s.phase) {
    case 1:
      // With timer 16, runs 1..15 shake and the run that finds 1 starts the fall.
      if (timer == 1) {
        s.phase = 2;
        timer = 0;
        return;
      }
      // Each shake moves 3 px, left or right as byte 25 says, and byte 25 flips for the next one.
      shift_x(s, s.byte(kByteShakeLeft) == 1 ? -3 : 3);
      s.byte(kByteShakeLeft) ^= 1;
      --timer;
      return;
    case 2: {
      std::uint8_t& i = s.byte(kByteStep);
      // Drops twice the fall-table entry each run and never probes the ground.
      shift_y(s, 2 * kFallSteps[std::min(i, kLastFallStep)]);
      if (i < kLastFallStep) ++i;
      return;
    }
    default:
      s.flags = 0x48;
      // An unsigned 8-bit test on the low x bytes: it triggers when the target is within 55 px
      // either side. Target 10 px left: (−10−56) mod 256 = 190, not below 145, so it starts;
      // target 60 px right gives 4, and it keeps waiting.
      if (lo8(world.scan.target_x - s.x_lo - 56) < 145) return;
      world.requests.sfx_request_2 = kFallerSound;
      s.phase = 1;
      timer = kShakeRuns;
  }
}

void dropping_crusher(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& i = s.byte(kByteStep);
  switch (s.phase) {
    case 0:
      s.flip_c = 0x10;
      s.flags = 0x48;
      // A distance under 48 starts the drop, whatever its sign.
      if (std::abs(int{distance_8bit(world, s)}) < kCrusherReach) s.phase = 1;
      return;
    case 1:
      s.sprite ^= 1;
      // Ground is checked before the fall, so the landing run makes no move.
      if (ground_probe(world, copy, run.layout, s.x(), s.y())) {
        s.phase = 2;
        i = 0;
        world.requests.sfx_request_2 = kCrusherSound;
        return;
      }
      if (i > kLastFallStep) {
        world.note_unported(run.key);
        return;
      }
      // Falls one pixel more than the table entry.
      shift_y(s, kFallSteps[i] + 1);
      if (i < kLastFallStep) ++i;
      return;
    case 2:
      if (fourth_run(world)) s.sprite ^= 1;
      // Climbs one pixel a run until a solid metatile 18 px above y stops it; phase 0 then waits
      // for the target again, so the drop repeats.
      if (ceiling_solid(world, copy, run.layout, s.x(), lo16(s.y() - kCrusherTop))) {
        s.phase = 0;
      } else {
        shift_y(s, -1);
      }
      return;
    default:
      world.note_unported(run.key);
  }
}

void egg(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& timer = s.byte(kByteTimer);
  switch (s.phase) {
    case 0:
      s.flags = 0;  // harmless
      s.flip_c = 0x10;
      s.phase = 1;
      world.requests.sfx_request_3 = kEggSound;
      return;
    case 1:
      // Falls until it finds ground, then rests for kRestRuns.
      if (ground_probe(world, copy, run.layout, s.x(), s.y())) {
        s.phase = 2;
        timer = kRestRuns;
      } else {
        fall_one_step(s, s.byte(kByteStep));
      }
      return;
    case 2:
      // Post-decrement: only the run that sees 1 goes on, so 128 runs pass in phase 2.
      if (timer-- != 1) return;
      s.phase = 3;
      timer = kShakeRunsBeforeHatch;
      if (fourth_run(world)) s.sprite ^= kEggShakeBits;
      return;
    case 3: {
      if (fourth_run(world)) s.sprite ^= kEggShakeBits;
      if (timer-- != 1) return;
      // Hatch: the object restarts as the hatchling, which keeps byte 31 across the restart.
      const std::uint8_t kept = s.byte(kByteKept);
      s.anim = kHatchedAnim;
      restart_as_anim(world, s, run.tables);
      // Fields set after restart_as_anim override whatever the restart gave the hatchling.
      face_target(world, s);
      s.sprite = kHatchedSprite;
      s.flip_c = 0x10;
      s.flags = 0x52;
      s.byte(24) = 8;
      timer = 48;
      s.byte(kByteKept) = kept;
      return;
    }
    default:
      world.note_unported(run.key);
  }
}

void sliding_item(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 0) {
    // It moves away from the player: a player to the right gives phase 2, sliding left.
    const bool player_right = s.x() < world.scan.target_x;
    s.phase = player_right ? 2 : 1;
    s.flip_b = player_right ? 0 : kFacesRight;
    s.flags = kItemFlags;
    // The companion's anim, sprite and facing go into world.pending before spawn_dynamic is
    // called; the item is lifted 16 px only afterwards.
    world.pending.spawn_anim = kCompanionAnim;
    world.pending.spawn_sprite = kCompanionSprite;
    world.pending.spawn_facing = player_right ? 0 : kFacesRight;
    spawn_dynamic(world, s);
    shift_y(s, -kItemFeet);
    world.requests.sfx_request_2 = kItemSound;
    return;
  }
  if (s.phase > 4) {
    world.note_unported(run.key);
    return;
  }
  // Phases 1 and 3 slide right, 2 and 4 left; 3 and 4 are falling.
  const bool right = (s.phase & 1) != 0;
  // Moves and ground checks take turns: even runs slide 3 px, odd runs probe at the feet, y + 16.
  if (even_run(world)) {
    shift_x(s, right ? kItemSpeed : -kItemSpeed);
    return;
  }
  if (s.phase <= 2) {
    // Losing the ground moves phase 1→3 or 2→4; landing moves it back.
    if (!ground_probe(world, copy, run.layout, s.x(), lo16(s.y() + kItemFeet))) s.phase = lo8(s.phase + 2);
    return;
  }
  fall_one_step(s, s.byte(kByteStep));
  if (ground_probe(world, copy, run.layout, s.x(), lo16(s.y() + kItemFeet))) s.phase = lo8(s.phase - 2);
}

}  // namespace orv2::objects::enemies
