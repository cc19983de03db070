/*
 * Drives three path-following platforms. Each is called once per run with its working slot copy
 * and keeps all its progress in the slot's phase and numbered bytes. circling_object steps each
 * axis through 20-entry quarter tables so the position traces an 80-pixel loop. diagonal_ride
 * waits for the player, travels a fixed zigzag, flashes and then hands the slot to
 * respawn_from_link. horizontal_shuttle alternates 1- and 2-pixel steps between pauses. While the
 * player is on board, each move goes through the carry helpers; phases a routine doesn't handle
 * are reported with note_unported.
 */
#include "core/objects/platforms/path_rides.hpp"

#include <array>

#include "core/objects/enemies/slot_motion.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/platforms/carry.hpp"
#include "core/objects/simple_behaviours.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::platforms {

namespace {

constexpr std::uint8_t kFacingRight = 0x20;
constexpr std::uint8_t kFlagsHazard = 0x48;
constexpr std::uint8_t kFlashOff = 0x10;

// The circle's quarter steps, indices 1..20 (each sums to 40); 0x80 marks both ends.
constexpr std::array<std::uint8_t, 22> kCircleP = {0x80, 1, 0, 1, 0, 2, 1, 1, 2, 2, 2,
                                                   3,    2, 3, 2, 3, 3, 3, 3, 3, 3, 0x80};
// Q's steps start large and shrink, while kCircleP's start small and grow, so where one axis moves
// fast the other moves slowly.
constexpr std::array<std::uint8_t, 22> kCircleQ = {0x80, 4, 3, 3, 3, 3, 3, 2, 3, 2, 3,
                                                   2,    2, 2, 1, 1, 2, 0, 1, 0, 0, 0x80};
// An index of 22 or more gives a zero step rather than reading past the array.
std::uint8_t circle_step(const std::array<std::uint8_t, 22>& table, std::uint8_t index) {
  return index < table.size() ? table[index] : 0;
}

// The circling object's phase: vertical quarter in the high nibble, horizontal in the low.
constexpr std::size_t kByteVertical = 24;    // index into the vertical quarter's table
constexpr std::size_t kByteHorizontal = 25;  // index into the horizontal quarter's table

// One vertical step of the circle; returns the pixels moved (down positive).
int circle_vertical(ObjectSlot& s) {
  // Quarters 1 and 2 walk P, then Q, up from index 1 and move down 40 pixels each. Quarters 3 and
  // 4 walk Q, then P, back from index 20 and move up 40 each, so 80 steps return to the start
  // height.
  std::uint8_t& i = s.byte(kByteVertical);
  const std::uint8_t was = i;
  const std::uint8_t low = s.phase & 0x0F;
  const auto quarter = [&](std::uint8_t v) { s.phase = static_cast<std::uint8_t>(v << 4 | low); };
  switch (s.phase >> 4) {
    case 1: {
      const int dy = circle_step(kCircleP, was);
      i = lo8(was + 1);
      // The step at index 20 is the quarter's last; the index is then set for the next quarter
      // instead of being left at 21.
      if (was == 20) {
        quarter(2);
        i = 1;
      }
      return dy;
    }
    case 2: {
      const int dy = circle_step(kCircleQ, was);
      i = lo8(was + 1);
      if (was == 20) {
        quarter(3);
        i = 20;
      }
      return dy;
    }
    case 3: {
      const int dy = -circle_step(kCircleQ, was);
      i = lo8(was - 1);
      if (was == 1) {
        quarter(4);
        i = 20;
      }
      return dy;
    }
    default: {
      const int dy = -circle_step(kCircleP, was);
      i = lo8(was - 1);
      if (was == 1) {
        // The next quarter, where the fourth wraps to the first.
        s.phase = lo8(s.phase >= 0x40 ? s.phase - 0x30 : s.phase + 0x10);
        i = 1;
      }
      return dy;
    }
  }
}

// One horizontal step of the circle; returns the pixels moved (right positive).
int circle_horizontal(ObjectSlot& s) {
  // Horizontal quarters run 0, 1, 2, 3 and back to 0: right along P from index 20 down, left along
  // P from 1 up, left along Q from 1 up, then right along Q from 20 down, 40 pixels each.
  std::uint8_t& j = s.byte(kByteHorizontal);
  const std::uint8_t was = j;
  const auto quarter = [&](std::uint8_t h) { s.phase = static_cast<std::uint8_t>((s.phase & 0xF0) | h); };
  switch (s.phase & 0x0F) {
    case 0: {
      const int dx = circle_step(kCircleP, was);
      j = lo8(was - 1);
      if (was == 1) {
        quarter(1);
        j = 1;
      }
      return dx;
    }
    case 1: {
      const int dx = -circle_step(kCircleP, was);
      j = lo8(was + 1);
      if (was == 20) {
        quarter(2);
        j = 1;
      }
      return dx;
    }
    case 2: {
      const int dx = -circle_step(kCircleQ, was);
      j = lo8(was + 1);
      if (was == 20) {
        quarter(3);
        j = 20;
      }
      return dx;
    }
    case 3: {
      const int dx = circle_step(kCircleQ, was);
      j = lo8(was - 1);
      if (was == 1) {
        quarter(0);
        j = 20;
      }
      return dx;
    }
    // A low nibble of 4 or more leaves the index and phase untouched and gives no horizontal step.
    default:
      return 0;
  }
}

}  // namespace

void circling_object(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext&) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 0) {
    // Start-up lifts the object 36 pixels to the top of the circle, e.g. y 200 becomes 164, and
    // takes its direction from the player target.
    s.set_y(lo16(s.y() - 36));
    const bool right = s.x() < world.scan.target_x;
    s.flip_b = right ? kFacingRight : 0;
    // Going right, horizontal quarter 0 at index 20 starts with P's largest steps. Going left,
    // quarter 2 at index 1 starts with Q's largest. Both start vertical quarter 1 at index 1, the
    // smallest downward steps.
    s.phase = right ? 0x10 : 0x12;
    s.byte(kByteHorizontal) = right ? 20 : 1;
    s.byte(kByteVertical) = 1;
    s.flags = kFlagsHazard;
    return;
  }
  // One step per even run, so a full turn of 80 steps takes 160 runs.
  if (!enemies::even_run(world)) return;
  // Both axes step every time and each quarter lasts 20 steps, so the vertical and horizontal
  // quarters stay in lockstep.
  const int dy = circle_vertical(s);
  const int dx = circle_horizontal(s);
  s.set_x(lo16(s.x() + dx));
  s.set_y(lo16(s.y() + dy));
  if (!stood_on(s)) return;
  carry_player_x_nudged(world, dx);
  carry_player_y(world, dy);  // even a level step marks carry_y present
}

void diagonal_ride(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  const bool leftward = run.args.flag != 0;
  const int dx = leftward ? -1 : 1;
  // byte 25 counts steps in the current leg. wait is set to 64 when the downward leg ends and is
  // left alone through phase 3.
  std::uint8_t& travelled = s.byte(25);
  std::uint8_t& wait = s.byte(kByteTimer);
  switch (s.phase) {
    case 0:
      s.flags = kFlagsPlatform;
      if (!leftward) s.flip_c = kFlashOff;
      if (stood_on(s)) s.phase = 1;
      return;
    case 1:
    case 2:
    case 3: {
      if (!enemies::even_run(world)) return;
      // Phases 1 and 3 climb 48 steps and phase 2 descends 32, so a trip is 128 steps with a net
      // rise of 64.
      const int dy = s.phase == 2 ? 1 : -1;
      travelled = lo8(travelled + 1);
      // The step that ends a leg is still taken, with the dy chosen before the phase changed.
      if (s.phase == 2 && travelled == 32) {
        travelled = 0;
        wait = 64;
        s.phase = 3;
      } else if (s.phase != 2 && travelled == 48) {
        travelled = 0;
        ++s.phase;
      }
      s.set_x(lo16(s.x() + dx));
      s.set_y(lo16(s.y() + dy));
      if (!stood_on(s)) return;
      carry_player_x(world, dx);
      carry_player_y(world, dy);
      if (leftward) {
        ++world.view.camera_nudge_left;  // the leftward ride owes the camera even against the player
      } else {
        nudge_camera(world, dx);
      }
      return;
    }
    case 4:
      // Phase 4 counts every run, not only even ones. wait starts it at 64, so the flash lasts 64
      // runs whether or not the player is still aboard.
      flash_toggle(world, s);
      wait = lo8(wait - 1);
      if (wait != 0) return;
      // The rightward ride reports the routine that puts it back.
      if (!world.respawn_from_link(copy, run.tables).done())
        world.note_unported(leftward ? run.key : 0x5B2BF);
      return;
    default:
      world.note_unported(run.key);
      return;
  }
}

void horizontal_shuttle(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // toggle picks the next step size, leg is the full leg length, and left is the pixels still to
  // go in this leg.
  std::uint8_t& toggle = s.byte(kByteStep);
  std::uint8_t& leg = s.byte(24);
  std::uint8_t& left = s.byte(25);
  std::uint8_t& pause = s.byte(kByteTimer);
  switch (s.phase) {
    case 0:
      s.flags = kFlagsPlatform;
      s.flip_c = kFlashOff;
      s.phase = 2;
      toggle = 1;
      leg = 80;
      // The first leg is half length, so the shuttle swings between 40 pixels left and 40 right of
      // its spawn.
      left = 40;
      return;
    case 1:
    case 3:
      // Phases 1 and 3 are 48-run pauses. Each then starts a full leg whose first step, after
      // toggle is flipped from 0, is 2 pixels.
      pause = lo8(pause - 1);
      if (pause != 0) return;
      ++s.phase;
      left = leg;
      toggle = 0;
      return;
    case 2:
    case 4: {
      if (enemies::fourth_run(world)) {
        std::uint8_t& cycle = s.byte(kByteCycle);
        cycle = lo8((cycle + 1) & 3);
        s.sprite = lo8(s.sprite + enemies::kFourPictureCycle[cycle]);
      }
      // With easy_mode bit 0 set, odd frame counts are skipped, which halves the speed.
      if ((world.setup.easy_mode & world.clock.frame_count & 1) != 0) return;
      toggle ^= 1;
      const std::uint8_t f = lo8(toggle + 1);  // steps alternate 1 and 2 pixels
      const int dx = s.phase == 2 ? f : -f;
      // A leg ends only when the step size equals exactly the pixels left. 40 = 1+2+…+1 over 27
      // steps and 80 = 2+1+…+2 over 53 steps, so both legs land on it.
      if (f == left) {
        s.phase = s.phase == 2 ? 3 : 1;
        pause = 48;
      }
      left = lo8(left - f);
      s.set_x(lo16(s.x() + dx));
      if (stood_on(s)) carry_player_x_nudged(world, dx);
      return;
    }
    default:
      world.note_unported(run.key);
      return;
  }
}

}  // namespace orv2::objects::platforms
