/*
 * Runs platforms that follow fixed paths: up and down, side to side, two diagonals, a square loop,
 * a sawtooth track and a pausing vertical shuttle. Each keeps its counters in slot bytes, sets
 * them up on its phase 0 run, and takes its direction from the phase on later runs; a phase
 * outside its range is noted unported. Every move goes through move_and_carry, so a player
 * standing on the platform moves by the same step, and the loop, the sawtooth and side_to_side
 * also nudge the camera.
 */
#include "core/objects/platforms/moving.hpp"

#include <array>

#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/platforms/carry.hpp"
#include "core/objects/simple_behaviours.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::platforms {

namespace {

constexpr std::size_t kByteLegCount = 16;  // pixels moved on the present leg
constexpr std::size_t kByteLeg = 24;       // first leg length, or pixels left on the leg
constexpr std::size_t kByteLegB = 25;      // the square loop's sideways leg
constexpr std::size_t kByteReload = 28;    // the diagonal's reload value, the shuttle's pause
constexpr std::uint8_t kFacingRight = 0x20;
constexpr std::uint8_t kFlagsHazard = 0x48;
constexpr std::uint8_t kFlashOff = 0x10;

// Moves the platform by (dx, dy) and the player with it when stood on; `nudge` lets the camera
// follow the sideways part.
void move_and_carry(ObjectWorld& w, ObjectSlot& s, int dx, int dy, bool nudge) {
  s.set_x(lo16(s.x() + dx));
  s.set_y(lo16(s.y() + dy));
  // The platform moves whether or not it is stood on; only a standing player is carried.
  if (!stood_on(s)) return;
  // Zero steps are skipped because a carry call marks its mailbox value present even for a step of
  // 0.
  if (dx != 0) {
    if (nudge) {
      carry_player_x_nudged(w, dx);
    } else {
      carry_player_x(w, dx);
    }
  }
  if (dy != 0) carry_player_y(w, dy);
}

// The to-and-fro leg counter of phases 1..4: phases 1 and 2 run the first (half) leg of
// `first` pixels, 3 and 4 the full legs of twice that; a leg's end turns round (1 and 3 go
// on with 4, 2 and 4 with 3).
void count_oscillation_leg(ObjectSlot& s, std::uint8_t first) {
  std::uint8_t& count = s.byte(kByteLegCount);
  count = lo8(count + 1);
  const std::uint8_t length = s.phase <= 2 ? first : lo8(2 * first);
  if (count != length) return;
  s.phase = (s.phase == 1 || s.phase == 3) ? 4 : 3;
  count = 0;
}

}  // namespace

void up_and_down(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  const std::uint8_t first = run.args.byte_1;
  if (s.phase == 0) {
    s.flags = kFlagsPlatform;
    s.byte(kByteLeg) = first;
    // Phase 2 steps y by +1, so a platform that starts above target_y moves down toward it first.
    s.phase = s.y() < world.scan.target_y ? 2 : 1;
    return;
  }
  if (s.phase > 4) {
    world.note_unported(run.key);
    return;
  }
  // The direction is read before the leg count can turn the phase, so the run that ends a leg
  // still moves the old way.
  const int dy = (s.phase == 1 || s.phase == 3) ? -1 : 1;
  count_oscillation_leg(s, first);
  move_and_carry(world, s, 0, dy, false);
}

void side_to_side(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  const bool animated = run.args.flag != 0;
  if (animated && enemies::fourth_run(world)) s.sprite ^= 1;
  if (s.phase == 0) {
    // Nothing here sets the phase; the phase after setup is left to face_target.
    enemies::face_target(world, s);
    s.flags = kFlagsPlatform;
    s.byte(kByteLeg) = run.args.byte_1;
    if (animated) s.flip_c = kFlashOff;
    return;
  }
  if (s.phase > 4) {
    world.note_unported(run.key);
    return;
  }
  const int dx = (s.phase == 1 || s.phase == 3) ? -1 : 1;
  count_oscillation_leg(s, run.args.byte_1);
  move_and_carry(world, s, dx, 0, true);
}

void diagonal_down_left(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 0) {
    enemies::face_target(world, s);
    s.flags = kFlagsPlatform;
    s.byte(kByteLeg) = 24;
    s.byte(kByteReload) = 48;
    return;
  }
  // Odd runs do nothing, so this platform moves one pixel on each axis every second run.
  if (!enemies::even_run(world)) return;
  if (s.phase > 2) {
    world.note_unported(run.key);
    return;
  }
  const int dx = s.phase == 1 ? -1 : 1;
  std::uint8_t& left = s.byte(kByteLeg);
  // The counter drops before the check, so the first leg moves 24 steps and later legs 48, and the
  // step that reaches zero still moves.
  left = lo8(left - 1);
  if (left == 0) {
    left = s.byte(kByteReload);
    // XOR with 3 swaps phases 1 and 2, so down-left becomes up-right and back.
    s.phase ^= 3;
  }
  move_and_carry(world, s, dx, -dx, false);
}

void diagonal_up_left(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 0) {
    enemies::face_target(world, s);
    s.flags = kFlagsPlatform;
    s.byte(kByteLeg) = 24;
    return;
  }
  if (!enemies::even_run(world)) return;
  if (s.phase > 4) {
    world.note_unported(run.key);
    return;
  }
  const int d = (s.phase == 1 || s.phase == 3) ? -1 : 1;
  count_oscillation_leg(s, s.byte(kByteLeg));
  // Both axes take the same step: phases 1 and 3 go up-left, phases 2 and 4 down-right, with 24
  // steps on the first leg and 48 on later ones.
  move_and_carry(world, s, d, d, false);
}

void square_loop(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& vertical = s.byte(kByteLeg);
  std::uint8_t& sideways = s.byte(kByteLegB);
  const std::uint8_t reload = s.byte(kByteLegCount);
  const bool clockwise_start = s.flip_b != 0;  // it set off rightwards
  // Counts down a side; at its end the side's counter reloads and the loop turns.
  const auto side = [&](std::uint8_t& counter, std::uint8_t next) {
    counter = lo8(counter - 1);
    if (counter != 0) return;
    counter = reload;
    s.phase = next;
  };
  switch (s.phase) {
    case 0:
      s.set_y(lo16(s.y() - 32));
      enemies::face_target(world, s);
      s.flags = kFlagsPlatform;
      vertical = 80;
      sideways = 40;
      // The first sideways leg counts from 40, half a side; every side after it reloads 80.
      s.byte(kByteLegCount) = 80;
      return;
    case 1:
    case 2: {
      const int dx = s.phase == 1 ? -1 : 1;
      side(sideways, 3);
      move_and_carry(world, s, dx, 0, true);
      return;
    }
    case 3:
      // Set off rightwards, the loop runs phases 2, 3, 6, 5, 4, 3 and so on (right, down, left,
      // up); set off leftwards, it runs 1, 3, 4, 5, 6, 3 (left, down, right, up).
      side(vertical, clockwise_start ? 6 : 4);
      move_and_carry(world, s, 0, 1, true);
      return;
    case 4:
      side(sideways, clockwise_start ? 3 : 5);
      move_and_carry(world, s, 1, 0, true);
      return;
    case 5:
      side(vertical, clockwise_start ? 4 : 6);
      move_and_carry(world, s, 0, -1, true);
      return;
    case 6:
      side(sideways, clockwise_start ? 5 : 3);
      move_and_carry(world, s, -1, 0, true);
      return;
    default:
      world.note_unported(run.key);
      return;
  }
}

void sawtooth_track(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  const bool even = enemies::even_run(world);
  std::uint8_t& count = s.byte(kByteLegCount);
  const std::uint8_t leg = s.byte(kByteLeg);
  if (s.phase == 0) {
    s.flags = kFlagsPlatform;
    s.flip_c = kFlashOff;
    enemies::face_target(world, s);
    s.byte(kByteLeg) = 20;
    return;
  }
  if (even) {
    if (s.byte(kByteCycle) > 2) {
      world.note_unported(run.key);
      return;
    }
    enemies::three_picture_step(s.byte(kByteCycle), s.sprite);
  }
  // A diagonal leg: sideways every run, down one on even runs, `length` pixels down in all.
  const auto diagonal = [&](int dx, std::uint8_t length, std::uint8_t next) {
    // A diagonal counts only even runs but moves sideways on every run, so a 40-pixel descent
    // takes 80 runs and crosses 80 pixels.
    const int dy = even ? 1 : 0;
    if (even) {
      count = lo8(count + 1);
      if (count == length) {
        s.phase = next;
        count = 0;
      }
    }
    move_and_carry(world, s, dx, dy, true);
  };
  // A climb straight up of twice the first leg; at its top the picture mirrors.
  const auto climb = [&](std::uint8_t next) {
    count = lo8(count + 1);
    if (count == lo8(2 * leg)) {
      s.phase = next;
      count = 0;
      s.flip_b ^= kFacingRight;
    }
    move_and_carry(world, s, 0, -1, true);
  };
  // With a leg of 20, the first diagonal drops 20 and each later one drops 40, matching each
  // 40-pixel climb, so after the first descent the track repeats at one height.
  switch (s.phase) {
    case 1:
      return diagonal(-1, leg, 3);
    case 2:
      return diagonal(1, leg, 5);
    case 3:
      return climb(4);
    case 4:
      return diagonal(1, lo8(2 * leg), 5);
    case 5:
      return climb(6);
    case 6:
      return diagonal(-1, lo8(2 * leg), 3);
    default:
      world.note_unported(run.key);
      return;
  }
}

void vertical_shuttle(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& pause = s.byte(kByteReload);
  std::uint8_t& left = s.byte(kByteLeg);
  if (s.phase == 0) {
    // The 4-pixel shift left happens once, at setup; the 64-pixel leg and the 32-run pause are set
    // here and reloaded at each end.
    s.set_x(lo16(s.x() - 4));
    pause = 32;
    left = 64;
    s.flags = kFlagsHazard;
    s.phase = 1;
    return;
  }
  if (s.phase > 2) {
    world.note_unported(run.key);
    return;
  }
  // The pause counts from 32: for 31 runs the platform flashes and stands still, and the run that
  // finds 1 restores the picture and moves on that same run.
  if (pause > 1) {
    flash_toggle(world, s);
    --pause;
    return;
  }
  if (pause == 1) {
    s.flip_c = kFlashOff;
    pause = 0;
  }
  const int dy = s.phase == 1 ? 2 : -2;
  // It moves two pixels a run from an even 64, so the count lands exactly on 0 after 32 runs;
  // phase 1 goes down and phase 2 goes up.
  left = lo8(left - 2);
  if (left == 0) {
    s.phase ^= 3;
    left = 64;
    pause = 32;
  }
  move_and_carry(world, s, 0, dy, false);
}

}  // namespace orv2::objects::platforms
