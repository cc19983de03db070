/*
 * Drives three hopping enemies by phase. The hopper alternates hops (phases 1, 2) with a shuffle
 * toward a nearby player (phases 3, 4); the double hopper makes two hops that reverse in mid-air,
 * stands to release a child slot, then hops again; the thrown hopper shifts up 16, hops once
 * toward the target and despawns. Rise and fall distances come from step tables indexed by the
 * step byte, the descent from the shared fall table. The hopper's landing count links hopper_hop,
 * hopper_landed and hopper_shuffle, deciding when it turns round.
 */
#include "core/objects/enemies/hoppers.hpp"

#include <algorithm>
#include <array>

#include "core/objects/child_spawning.hpp"
#include "core/objects/enemies/slot_motion.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

// Pixels taken from y per step of a short hop (the rise table from its fourth entry); twelve
// steps make the 16-pixel hop.
constexpr std::array<std::uint8_t, 13> kShortHopRise = {3, 2, 1, 2, 2, 1, 2, 1, 1, 1, 0, 0, 0};
// Only entries 0..11 are used while rising: 3+2+1+2+2+1+2+1+1+1+0+0 = 16.
constexpr std::uint8_t kShortHopSteps = 12;

// Hopper slot bytes.
constexpr std::size_t kByteFalling = 24;  // 0 rising, 1 falling
// Landings since the last turn; the third ends a run of hops with a turn round.
constexpr std::size_t kByteLandings = 25;
constexpr std::size_t kByteShuffle = 26;  // shuffle step 0..6
constexpr std::uint8_t kHopperFlags = 0x4D;
constexpr std::uint8_t kHopperRising = 0x38, kHopperFalling = 0x34;
// Highest step index read from the fall table; the fall index stops growing here.
constexpr std::uint8_t kHopperLastFallStep = 12;
constexpr std::uint8_t kLandingPause = 8;
constexpr std::uint8_t kLandingsBeforeTurn = 3;
constexpr std::uint8_t kShuffleSteps = 6;

// Every turn restarts the landing count, so three more landings pass before the next automatic
// turn.
void hopper_turn_round(ObjectSlot& s) {
  s.byte(kByteLandings) = 0;
  turn_round(s);
}

// After a landing: a near player draws the hopper round to face it and into its shuffle.
void hopper_landed(const ObjectWorld& world, ObjectSlot& s) {
  std::uint8_t& landings = s.byte(kByteLandings);
  // Without a player within 47, the third landing turns it round.
  if (!player_within(world, s, 47)) {
    if (++landings == kLandingsBeforeTurn) hopper_turn_round(s);
    return;
  }
  const std::uint16_t tx = world.scan.target_x;
  std::uint8_t toward = tx > s.x() ? 2 : 1;
  // A target at exactly the same x picks left when its bit 7 is set, else right.
  if (tx == s.x()) toward = (tx & 0x80) ? 1 : 2;
  // Already facing the player: count the landing. Otherwise flip the picture and mirror the count:
  // 0 becomes 2, 1 stays 1, 2 becomes 0.
  if (toward == s.phase) {
    ++landings;
  } else {
    s.flip_b ^= kFacesRight;
    landings = lo8(2 - landings);
  }
  // Shuffle phase 3 pairs with heading 1 and 4 with heading 2; the shuffle's end subtracts 2, so
  // the next hop heads toward the player.
  s.phase = lo8(toward + 2);
}

void hopper_hop(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& pause = s.byte(kByteTimer);
  std::uint8_t& step = s.byte(kByteStep);
  std::uint8_t& falling = s.byte(kByteFalling);
  // The landing pause counts down; the run that reaches 0 restores the rising picture and hops in
  // that same run.
  if (pause != 0) {
    if (--pause != 0) return;
    s.sprite = kHopperRising;
  }
  const bool left = s.phase == 1;
  if (left) {
    probe_left_7_11(world, copy, run.layout);
  } else {
    probe_right_7_11(world, copy, run.layout);
  }
  // A wall turns it round before any step, so that run moves neither x nor y and the hop resumes
  // from its step.
  if (probe_blocked(world)) {
    hopper_turn_round(s);
    return;
  }
  shift_x(s, left ? -1 : 1);
  // A step past 12 is reported instead of indexing either table.
  if (step > kHopperLastFallStep) {
    world.note_unported(run.key);
    return;
  }
  // Rising: 12 steps lift it 16 pixels, then it switches to falling with the falling picture.
  if (falling == 0) {
    shift_y(s, -kShortHopRise[step]);
    if (++step == kShortHopSteps) {
      step = 0;
      falling = 1;
      s.sprite = kHopperFalling;
    }
    return;
  }
  // Falling holds at entry 12 of the shared table until ground is found.
  if (!ground_probe(world, copy, run.layout, s.x(), s.y())) {
    shift_y(s, kFallSteps[step]);
    if (step < kHopperLastFallStep) ++step;
    return;
  }
  // Landing clears the hop, pauses 8 runs and lets hopper_landed pick the next phase.
  step = 0;
  falling = 0;
  pause = kLandingPause;
  hopper_landed(world, s);
}

void hopper_shuffle(const ObjectWorld& world, ObjectSlot& s) {
  std::uint8_t& pause = s.byte(kByteTimer);
  // The 8-run landing pause comes first, then a shuffle step every fourth run.
  if (pause != 0) {
    --pause;
    return;
  }
  if (!fourth_run(world)) return;
  std::uint8_t& c = s.byte(kByteShuffle);
  if (c != kShuffleSteps) {
    // Steps 0..2 go out with the picture rising, steps 3..5 come back with it falling: phase 4
    // moves +4 three times then -4 three times, phase 3 the mirror, so a shuffle nets zero.
    const bool first_half = c < 3;
    ++c;
    s.sprite = lo8(s.sprite + (first_half ? 1 : -1));
    shift_x(s, first_half != (s.phase == 3) ? 4 : -4);
    return;
  }
  // After six steps it pauses again and returns to its hop phase; a third landing turns it round.
  c = 0;
  pause = kLandingPause;
  s.phase = lo8(s.phase - 2);
  if (s.byte(kByteLandings) == kLandingsBeforeTurn) hopper_turn_round(s);
}

// Double hopper slot bytes.
constexpr std::size_t kByteRising = 24;     // 1 rising half, 0 falling half
constexpr std::size_t kByteHopsLeft = 25;
// Hop phase stored while it stands and releases, restored afterwards.
constexpr std::size_t kByteSavedPhase = 31;
constexpr std::uint8_t kHopHalfSteps = 15;
constexpr std::uint8_t kStandLastSprite = 112, kStandSprite = 108;
constexpr std::uint8_t kReleasedAnim = 0x59, kReleasedSprite = 0x70;

// Thrown hopper: rise of its one hop (16 pixels in 12 runs).
constexpr std::array<std::uint8_t, 13> kThrownRise = {3, 2, 1, 2, 2, 1, 2, 1, 1, 1, 0, 0, 0};
// Highest index read: the rise stops after step 11 (16 pixels) and the fall index holds here.
constexpr std::uint8_t kThrownLastStep = 12;
constexpr std::uint8_t kThrownLandedSprite = 113;

}  // namespace

void hopper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  switch (s.phase) {
    case 0:
      face_target(world, s);
      s.flags = kHopperFlags;
      // Timer 1 makes the first hop run finish the pause, which sets the rising picture.
      s.byte(kByteTimer) = 1;
      return;
    case 1:
    case 2:
      hopper_hop(world, copy, run);
      return;
    case 3:
    case 4:
      hopper_shuffle(world, s);
      return;
    default:
      world.note_unported(run.key);
  }
}

void double_hopper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& step = s.byte(kByteStep);
  std::uint8_t& rising = s.byte(kByteRising);
  std::uint8_t& hops_left = s.byte(kByteHopsLeft);
  switch (s.phase) {
    case 0:
      s.flags = 0x4D;
      face_target(world, s);
      rising = 1;
      hops_left = 2;
      return;
    case 1:
    case 2: {
      // Sideways every run, vertical only on even runs.
      shift_x(s, s.phase == 1 ? -1 : 1);
      if (!even_run(world)) return;
      if (rising != 0) {
        // The rising half subtracts kFallSteps entries and the falling half adds kRiseSteps
        // entries, 0 past either table's end.
        shift_y(s, step < kFallSteps.size() ? -kFallSteps[step] : 0);
      } else {
        shift_y(s, step < kRiseSteps.size() ? kRiseSteps[step] : 0);
      }
      // A half is 15 even runs (30 runs). A rising half's end turns it round, so it comes back the
      // way it went; a falling half's end spends a hop, and the second stands it in phase 3.
      if (++step != kHopHalfSteps) return;
      step = 0;
      const bool rise_ended = rising != 0;
      rising ^= 1;
      if (rise_ended) {
        turn_round(s);
      } else if (--hops_left == 0) {
        s.byte(kByteSavedPhase) = s.phase;
        s.phase = 3;
      }
      return;
    }
    case 3:
      if (!fourth_run(world)) return;
      // Every fourth run the sprite advances; reaching 112 resets it to 108, starts an 8-run stand
      // and requests the child.
      if (++s.sprite != kStandLastSprite) return;
      s.sprite = kStandSprite;
      s.phase = 4;
      s.byte(kByteTimer) = 8;
      // The child takes whatever facing the request holds.
      world.pending.spawn_anim = kReleasedAnim;
      world.pending.spawn_sprite = kReleasedSprite;
      spawn_dynamic(world, s);
      return;
    case 4:
      // The post-decrement means the run finding the timer at 1 restores the hop phase, 8 runs
      // after release, with two hops again.
      if (s.byte(kByteTimer)-- != 1) return;
      s.phase = s.byte(kByteSavedPhase);
      hops_left = 2;
      return;
    default:
      world.note_unported(run.key);
  }
}

void thrown_hopper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& step = s.byte(kByteStep);
  switch (s.phase) {
    case 0:
      // Set-up lifts it 16 pixels.
      shift_y(s, -16);
      s.flags = 0x48;
      face_target(world, s);
      return;
    case 1:
    case 2:
      shift_x(s, s.phase == 1 ? -1 : 1);
      // Rising: steps 0..11 of kThrownRise make 16 pixels, then it falls.
      if (s.byte(kByteFalling) == 0) {
        if (step > kThrownLastStep) {
          world.note_unported(run.key);
          return;
        }
        shift_y(s, -kThrownRise[step]);
        if (step >= 11) {
          step = 0;
          s.byte(kByteFalling) = 1;
        } else {
          ++step;
        }
        return;
      }
      if (ground_probe(world, copy, run.layout, s.x(), s.y())) {
        s.sprite = kThrownLandedSprite;
        s.phase = 3;
        s.byte(kByteTimer) = 16;
        return;
      }
      // The fall index holds at 12.
      shift_y(s, kFallSteps[std::min(step, kThrownLastStep)]);
      if (step < kThrownLastStep) ++step;
      return;
    case 3:
      // 16 runs after landing it sets defeat_mode 2 and despawns the slot.
      if (s.byte(kByteTimer)-- != 1) return;
      world.counts.defeat_mode = 2;
      world.despawn(copy, run.tables);
      return;
    default:
      world.note_unported(run.key);
  }
}

}  // namespace orv2::objects::enemies
