/*
 * Runs the per-run behaviour of ground enemies, each a small state machine keyed on the slot's
 * phase: in most of them phase 0 is a set-up run that writes the flags and facing, phases 1 and 2
 * walk left and right, and higher phases hold hiding, charging, hovering or waiting. Every
 * behaviour edits the working copy in `copy`, reads the target x from `world.scan`, and paces
 * itself with the even, fourth and eighth run tests. Walls and ground are found through the shared
 * probes, read back with `probe_blocked`, or through `ground_probe` and `metatile_at`. Phases a
 * behaviour does not handle go to `world.note_unported` with the run's key.
 */
#include "core/objects/enemies/ground_walkers.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

// Bit 5 of `flip_b`; the walkers toggle it on each turn so the picture follows the walking
// direction, and the take-off walker also uses it inside its walk cycle.
constexpr std::uint8_t kFacingRight = 0x20;

// Slot bytes beyond the shared counters.
constexpr std::size_t kByteLeg = 24;      // takes off: pixels risen; crawler: pixels to rise
constexpr std::size_t kByteSlowing = 25;  // charger: 0 speeding up, 1 slowing down

// The sum goes through lo16 before set_x, so positions stay in the 16-bit range.
void move_x(ObjectSlot& s, int dx) {
  s.set_x(lo16(s.x() + dx));
}

// Swaps direction: phase 1 becomes 2 and any other phase becomes 1, and the facing bit flips with
// it so phase and picture stay paired.
void turn(ObjectSlot& s) {
  s.phase = s.phase == 1 ? 2 : 1;
  s.flip_b ^= kFacingRight;
}

// Phase 2 with facing bit 5 set when the target is to the right, else phase 1 with it clear;
// the other flip bits stay. `right_phase` and `left_phase` name the phases.
void face_by_bit(const ObjectWorld& w, ObjectSlot& s, std::uint8_t right_phase, std::uint8_t left_phase) {
  // Equal x counts as not to the right, so a target at the same x picks the left phase.
  if (s.x() < w.scan.target_x) {
    s.phase = right_phase;
    s.flip_b |= kFacingRight;
  } else {
    s.phase = left_phase;
    s.flip_b &= static_cast<std::uint8_t>(~kFacingRight);
  }
}

}  // namespace

void hopping_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  // Shares the ground walk with slow_blinking_walker, which passes 0 where this passes 1.
  ground_walker(world, copy, run.layout, 1);
}

void ledge_walker_behaviour(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // Every fourth run flips the sprite's low bit, giving a two-picture walk.
  if (fourth_run(world)) s.sprite ^= 1;
  if (s.phase >= 1 && s.phase <= 4) {
    // Phases 1 to 4 become walk modes 0 to 3, and the walk advances only on even runs.
    if (even_run(world)) walk_and_fall(world, copy, run.layout, lo8(s.phase - 1));
    return;
  }
  face_target_keep_flips(world, s);
  s.flip_c = 0x10;
  s.flags = 0x4E;
}

void drop_then_walk(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (eighth_run(world)) s.sprite ^= 1;
  // Phases 1 and 2 patrol; any other phase means it is still dropping.
  if (s.phase == 1 || s.phase == 2) {
    patrol_step(world, copy, run.layout);
    return;
  }
  // The flag arg asks for flip_c 0x10, written on every falling run; the tests expect it only for
  // the second key.
  if (run.args.flag != 0) s.flip_c = 0x10;
  std::uint8_t& index = s.byte(kByteStep);
  // Ground under the current position ends the drop: the fall index resets, face_target picks the
  // patrol phase, and byte_1 becomes the flags, which is why the two test keys end with 0x4D and
  // 0x48.
  if (ground_probe(world, copy, run.layout, s.x(), s.y())) {
    index = 0;
    face_target(world, s);
    s.flags = run.args.byte_1;
    return;
  }
  // An index past kLastFallStep is reported and the slot left as it is, so fall_one_step is only
  // reached with an index up to kLastFallStep.
  if (index > kLastFallStep) {
    world.note_unported(run.key);
    return;
  }
  fall_one_step(s, index);
}

void fast_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (fourth_run(world)) s.sprite ^= 1;
  // Phase 0 only faces the target and sets flags; walking starts on the next run.
  if (s.phase == 0) {
    face_target(world, s);
    s.flags = 0x4D;
    return;
  }
  // Moves only on even runs: two pixels every other run.
  if (!even_run(world)) return;
  // The probe looks from where the walker stood at the start of the run.
  if (s.phase == 1) {
    probe_left_7_11(world, copy, run.layout);
    move_x(s, -2);
  } else {
    probe_right_7_11(world, copy, run.layout);
    move_x(s, 2);
  }
  // The step above happens even when the probe found a wall; the turn only changes direction for
  // the next even run.
  if (probe_blocked(world)) {
    s.phase = s.phase == 1 ? 2 : 1;
    s.flip_b ^= kFacingRight;
  }
}

void hiding_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& timer = s.byte(kByteTimer);
  constexpr std::uint8_t kOpenSprite = 99, kClosingSprite = 98;
  // The walk picture cycles only in phases 0 to 2, so it never overwrites the closing and opening
  // sprites of phases 3 and 4.
  if (s.phase <= 2 && even_run(world)) walk_cycle_step(s.byte(kByteCycle), s.sprite);
  switch (s.phase) {
    case 0:
      s.flags = 0x4D;
      face_target(world, s);
      return;
    case 1:
    case 2:
      patrol_step(world, copy, run.layout);
      // timer holds off hiding: it is 64 after reopening and counts down one per patrol run before
      // the distance is looked at.
      if (timer != 0) {
        --timer;
      } else if (lo8(world.scan.target_x - s.x_lo - 32) >= 193) {  // within -31..31
        s.phase = 3;
        s.byte(kByteCycle) = 0;
        s.sprite = kOpenSprite;
        s.flags = 0x4C;
      }
      return;
    case 3:
      // Closing: every fourth run the sprite drops, 99 to 98, then 98 to 97; the decrement from 98
      // ends the phase and starts a 32-run wait.
      if (!fourth_run(world)) return;
      if (s.sprite-- == kClosingSprite) {
        s.phase = 4;
        timer = 32;
      }
      return;
    case 4:
      // Wait out the 32 runs closed, then reopen one picture per fourth run: 97 to 98, then 98 to
      // 99 ends it, so it patrols again with sprite 99.
      if (timer != 0) {
        --timer;
        return;
      }
      if (!fourth_run(world)) return;
      if (s.sprite++ == kClosingSprite) {
        face_target(world, s);
        s.flags = 0x4D;
        timer = 64;  // it cannot hide again for 64 runs
      }
      return;
    default:
      world.note_unported(run.key);
  }
}

void turning_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (fourth_run(world)) s.sprite ^= 1;
  // Phase 0 sets up; any phase above 2 is reported and the slot left alone.
  if (s.phase == 0) {
    s.flags = 0x48;
    face_target(world, s);
    return;
  }
  if (s.phase > 2) {
    world.note_unported(run.key);
    return;
  }
  // The step comes first, so the look-ahead is taken from the new x, 16 pixels on in the walking
  // direction.
  move_x(s, s.phase == 1 ? -1 : 1);
  const int ahead = s.phase == 1 ? -16 : 16;
  // & 0x0FFF keeps the sum within 0..4095 before >> 4 turns it into a column: from x 201 walking
  // right, (201 + 16) >> 4 = 13.
  const auto column = static_cast<std::uint8_t>(((s.x() + ahead) & 0x0FFF) >> 4);
  // flag set checks the floor row ahead; flag clear checks the body row 18 pixels above y.
  const bool low = run.args.flag != 0;
  // A low walker off a row top (y mod 16 in 4..15) turns at once without reading a metatile: y 164
  // gives 164 & 0x0C = 4.
  if (low && (s.y() & 0x0C) != 0) {
    turn(s);
    return;
  }
  // Low: the row containing y, row 10 for y 160. High: the row 18 pixels up, (160 - 18) >> 4 = 8.
  const auto row =
      low ? static_cast<std::uint8_t>(s.y() >> 4) : static_cast<std::uint8_t>(((s.y() - 18) & 0x0FFF) >> 4);
  const auto m = metatile_at(0x0FFF, run.layout, static_cast<std::uint16_t>(column * 16),
                             static_cast<std::uint16_t>(row * 16));
  // No metatile back from metatile_at means no turn; otherwise it turns at or above the threshold
  // for its kind.
  if (m && *m >= (low ? kFirstNoGroundMetatile : kFirstOpenMetatile)) turn(s);
}

void charger(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  constexpr int kTriggerDistance = 36;  // the player must be nearer than this
  constexpr std::uint8_t kChargeSteps = 15;
  if (fourth_run(world)) s.sprite ^= 1;
  // Phase 0 and any phase above 4 set up; face_by_bit maps a target on the right to 2 and on the
  // left to 1.
  if (s.phase == 0 || s.phase > 4) {
    s.flip_c = 0x10;
    s.flags = 0x48;
    face_by_bit(world, s, 2, 1);
    return;
  }
  // Phases 1 and 3 go left, 2 and 4 right; 1 and 2 patrol, 3 and 4 charge.
  const bool left = s.phase == 1 || s.phase == 3;
  if (left) {
    probe_left_19_11(world, copy, run.layout);
  } else {
    probe_right_19_11(world, copy, run.layout);
  }
  // A wall turns it within its pair (1 with 2, 3 with 4) without moving, so a charge that meets a
  // wall carries on the other way at its current step.
  if (probe_blocked(world)) {
    s.flip_b ^= kFacingRight;
    s.phase = s.phase <= 2 ? (left ? 2 : 1) : (left ? 4 : 3);
    return;
  }
  if (s.phase <= 2) {
    move_x(s, left ? -1 : 1);
    // The distance is taken after the step and must be strictly below 36 on either side: 35
    // charges, 36 does not.
    if (std::abs(distance_8bit(world, s)) < kTriggerDistance) {
      s.phase = lo8(s.phase + 2);
      s.byte(kByteStep) = 0;
      s.byte(kByteSlowing) = 0;
    }
    return;
  }
  std::uint8_t& index = s.byte(kByteStep);
  std::uint8_t& slowing = s.byte(kByteSlowing);
  // Speeding up reads kFallSteps and slowing down kRiseSteps, one entry per run; the tests expect
  // 24 pixels for each half.
  const auto& steps = slowing == 0 ? kFallSteps.data() : kRiseSteps.data();
  // index is read only as 0..14, because reaching 15 resets it below before the next read.
  const int step = steps[std::min<std::uint8_t>(index, kChargeSteps)];
  move_x(s, left ? -step : step);
  if (index <= kChargeSteps - 1) ++index;
  // After 15 steps the half ends: speeding up switches to slowing, and the end of slowing returns
  // it to the patrol phase in the same direction.
  if (index == kChargeSteps) {
    index = 0;
    const std::uint8_t was = slowing;
    slowing ^= 1;
    if (was == 1) s.phase = left ? 1 : 2;  // the charge is over
  }
}

void walker_that_takes_off(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& cycle = s.byte(kByteCycle);
  // risen counts pixels climbed in phase 5; hover counts runs of floating before the flight moves.
  std::uint8_t& risen = s.byte(kByteLeg);
  std::uint8_t& hover = s.byte(kByteTimer);
  constexpr std::uint8_t kFlyingSprite = 88, kWalkingSprite = 86;
  const auto take_off = [&] {
    s.phase = 5;
    s.sprite = kFlyingSprite;
    cycle = 0;
    risen = 0;
  };
  // Back to a walking phase facing the target with the walking picture; used both when ground is
  // found and when the flight meets a wall.
  const auto land = [&] {
    face_by_bit(world, s, 2, 1);
    s.sprite = kWalkingSprite;
    cycle = 0;
  };
  switch (s.phase) {
    case 1:
    case 2:
      // Odd walking runs only test the ground, so walking off its end starts the take-off within
      // two runs.
      if (!even_run(world)) {
        if (!ground_probe(world, copy, run.layout, s.x(), s.y())) take_off();
        return;
      }
      // Four-step picture cycle: +1, -1, +1 with the facing bit set, then -1 with it cleared, so
      // sprite and bit return to where they began every four even runs; direction comes from the
      // phase, not the bit.
      if (++cycle == 4) {
        cycle = 0;
        s.sprite = lo8(s.sprite - 1);
        s.flip_b &= static_cast<std::uint8_t>(~kFacingRight);
      } else {
        s.sprite = lo8(s.sprite + (cycle == 2 ? -1 : 1));
        if (cycle == 3) s.flip_b |= kFacingRight;
      }
      // Here the step comes before the probe, so the wall check looks from the new position.
      if (s.phase == 1) {
        move_x(s, -1);
        probe_left_7_11(world, copy, run.layout);
      } else {
        move_x(s, 1);
        probe_right_7_11(world, copy, run.layout);
      }
      if (probe_blocked(world)) take_off();
      return;
    case 3:
    case 4:
      if (hover != 0) {
        --hover;
        return;
      }
      // Odd runs sink one pixel until ground is under it, then land.
      if (!even_run(world)) {
        if (ground_probe(world, copy, run.layout, s.x(), s.y())) {
          land();
        } else {
          s.set_y(lo16(s.y() + 1));
        }
        return;
      }
      // Even runs flap and fly two pixels toward the phase's side, landing at once if the probe
      // meets a wall.
      s.sprite ^= 1;
      if (s.phase == 3) {
        probe_left_11_19(world, copy, run.layout);
      } else {
        probe_right_11_19(world, copy, run.layout);
      }
      if (probe_blocked(world)) {
        land();
      } else {
        move_x(s, s.phase == 3 ? -2 : 2);
      }
      return;
    case 5:
      // Climbs one pixel every run; the 40th pixel ends the climb, picks flight phase 3 (target
      // left) or 4 and starts the 32-run hover.
      if (even_run(world)) s.sprite ^= 1;
      s.set_y(lo16(s.y() - 1));
      if (++risen > 39) {
        risen = 0;
        face_by_bit(world, s, 4, 3);
        hover = 32;
      }
      return;
    // Phase 0 and any phase above 5 set up a walker facing the target.
    default:
      s.flags = 0x4D;
      s.flip_c = 0x10;
      face_by_bit(world, s, 2, 1);
  }
}

void swimmer(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  constexpr int kNoticeDistance = 47;
  switch (s.phase) {
    // The probe looks ahead first; blocked turns it in place, otherwise it moves two pixels.
    case 1:
    case 2:
      if (even_run(world)) walk_cycle_step(s.byte(kByteCycle), s.sprite);
      if (s.phase == 1) {
        probe_left_11_19(world, copy, run.layout);
      } else {
        probe_right_11_19(world, copy, run.layout);
      }
      if (probe_blocked(world)) {
        turn(s);
      } else {
        move_x(s, s.phase == 1 ? -2 : 2);
      }
      return;
    case 3:
      // Waiting: every eighth run it looks the other way; within 47 pixels on either side
      // face_target sets a swimming phase.
      if (eighth_run(world)) s.flip_b ^= kFacingRight;
      if (std::abs(distance_8bit(world, s)) <= kNoticeDistance) face_target(world, s);
      return;
    // Phase 0 and any phase above 3 start waiting in phase 3.
    default:
      s.flags = 0x4D;
      s.phase = 3;
  }
}

void left_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  ObjectSlot& s = copy.slot;
  // The step comes before the phase is forced to 1, so the set-up run in phase 0 does not move.
  if (s.phase == 1) move_x(s, -1);
  std::uint8_t& cycle = s.byte(kByteCycle);
  // Three-picture cycle on even runs: +1, +1, then -2 when the count wraps to 0, back to the first
  // picture.
  const auto next = static_cast<std::uint8_t>((cycle + 1) % 3);
  if (even_run(world)) {
    s.sprite = lo8(s.sprite + (next != 0 ? 1 : -2));
    cycle = next;
  }
  if (s.phase == 0) s.flags = 0x4D;
  s.phase = 1;
}

void slow_blinking_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (eighth_run(world)) s.sprite ^= 1;
  // Clearing flip_b every run keeps the facing bit clear, whatever ground_walker set.
  s.flip_b = 0;
  if (s.phase == 0) {
    s.phase = 1;
    s.flags = 0x4D;
    return;
  }
  ground_walker(world, copy, run.layout, 0);
}

void four_picture_walker(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 0) {
    face_target(world, s);
    s.flags = 0x4D;
    return;
  }
  // The picture cycles every fourth run before the phase is checked.
  if (fourth_run(world)) walk_cycle_step(s.byte(kByteCycle), s.sprite);
  if (s.phase > 4) {
    world.note_unported(run.key);
    return;
  }
  // Passes the phase itself, 1 to 4, where ledge_walker_behaviour passes phase - 1 to
  // walk_and_fall.
  ledge_walker(world, copy, run.layout, s.phase);
}

}  // namespace orv2::objects::enemies
