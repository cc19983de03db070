#include "core/objects/enemies/bouncers_and_pistons.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/objects/enemies/slot_motion.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

constexpr std::size_t kBytePhaseCopy = 31;  // the diagonal bouncer's phase, kept for its drawer
// Pixels taken from y per step of the leaper's rise (doubled).
constexpr std::array<std::uint8_t, 9> kHopRiseShort = {2, 1, 2, 1, 1, 1, 0, 0, 0};
// The shy chaser's vertical speeds by homing index 0..16.
constexpr std::array<std::int8_t, 17> kChaserSpeeds = {-3, -2, -2, -1, -2, -1, -1, 0, 0,
                                                       0,  1,  1,  2,  1,  2,  2,  3};
constexpr std::uint8_t kLastChaserIndex = 16;
// The leaper reports its rise routine for a rise step past its table.
constexpr std::uint32_t kLeaperRiseKey = 0x581CE;

}  // namespace

void diagonal_bouncer(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  // Phases: 1 down-left, 2 down-right, 3 up-left, 4 up-right.
  if (even_run(world)) {
    std::uint8_t& cycle = s.byte(kByteCycle);
    cycle = lo8((cycle + 1) & 3);
    s.sprite = lo8(s.sprite + kWalkCycle[cycle]);
  }
  if (s.phase == 0) {
    s.flags = 0x4A;
    face_target(world, s);
    s.byte(kBytePhaseCopy) = s.phase;
    return;
  }
  if (s.phase > 4) {
    world.note_unported(run.key);
    return;
  }
  if (s.phase <= 2) {
    if (ground_probe(world, copy, run.layout, s.x(), s.y())) {
      s.phase += 2;  // bounces up off the floor
    } else {
      shift_y(s, 2);
    }
  } else if (ceiling_solid(world, copy, run.layout, s.x(), lo16(s.y() - 18))) {
    s.phase -= 2;
  } else {
    shift_y(s, -2);
  }
  if (s.phase == 1 || s.phase == 3) {
    if (left_blocked(world, copy, run.layout)) {
      ++s.phase;
    } else {
      shift_x(s, -2);
    }
  } else {
    probe_right_7_11(world, copy, run.layout);
    if (probe_blocked(world)) {
      --s.phase;
    } else {
      shift_x(s, 2);
    }
  }
  s.byte(kBytePhaseCopy) = s.phase;
}

void shy_chaser(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (!fourth_run(world)) return;
  const int towards = s.x() < world.scan.target_x ? 1 : s.x() > world.scan.target_x ? -1 : 0;
  // The player's facing byte as +1 (1 or 2, right) or -1 (0 or 0xFF, left).
  const int looks = static_cast<std::int8_t>(lo8((world.snapshot.facing_right - 1) | 1));
  if (looks != towards) {
    s.sprite = 0x0E;  // frozen while watched
    s.phase = 0;
    return;
  }
  std::uint8_t& homing = s.byte(24);
  std::uint8_t& drift = s.byte(25);
  if (s.phase != 1 && s.phase != 2) {
    s.sprite = 0x0D;
    s.flags = 0x48;
    homing = drift = 8;
    const bool right = s.x() < world.scan.target_x;
    s.flip_b = right ? kFacesRight : 0;
    s.phase = right ? 1 : 2;
    return;
  }
  const bool right = s.phase == 1;
  shift_x(s, right ? 1 : -1);
  // Homing on the player's height: the index walks toward the ends of the speed table, and
  // the speed at either end is 3.
  int step = 0;
  const bool up = world.scan.target_y < s.y();
  if (homing == (up ? 0 : kLastChaserIndex)) {
    step = up ? -3 : 3;
  } else {
    homing = lo8(homing + (up ? -1 : 1));
    if (homing > kLastChaserIndex) {
      world.note_unported(run.key);
      return;
    }
    step = kChaserSpeeds[homing];
  }
  shift_y(s, step);
  if (right && drift < 16) ++drift;
  if (!right && drift > 0) --drift;
}

void leaper(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& i = s.byte(kByteStep);
  switch (s.phase) {
    case 1:
      if (i > 8) {
        world.note_unported(kLeaperRiseKey);
        s.phase = 1;
        return;
      }
      shift_y(s, -2 * kHopRiseShort[i]);
      if (i >= 7) {
        s.phase = 2;
        i = 0;
      } else {
        ++i;
      }
      return;
    case 2: {
      const bool out_of_view = left_picture_vertically(world, s);  // where this step starts
      shift_y(s, 2 * kFallSteps[std::min(i, kLastFallStep)]);
      if (i < kLastFallStep) ++i;
      if (!out_of_view) return;
      world.counts.defeat_mode = 2;
      world.despawn(copy, run.tables);
      if (world.view.camera_hold != 0) --world.view.camera_hold;
      return;
    }
    default:
      shift_y(s, -20);
      s.flip_b ^= 0x40;
      s.phase = 1;
      i = 0;
      s.flags = 0;
      return;
  }
}

void piston(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (world.snapshot.pipe_flag != 0) {
    world.despawn(copy, run.tables);  // gone while the player travels a pipe
    return;
  }
  const int out = run.args.flag != 0 ? -1 : 1;
  std::uint8_t& left = s.byte(24);
  std::uint8_t& rest = s.byte(kByteTimer);
  if ((s.phase == 1 || s.phase == 2) && fourth_run(world)) s.sprite ^= 1;
  switch (s.phase) {
    case 0:
      s.flip_a = 0x80;  // behind the background
      if (std::abs(int{distance_8bit(world, s)}) < 24) return;
      s.phase = 1;
      left = s.byte(25) = 32;
      s.flags = 0x44;
      return;
    case 1:
    case 2: {
      shift_y(s, s.phase == 1 ? out : -out);
      const std::uint8_t was = left--;
      if (was != 1) return;
      ++s.phase;
      left = s.byte(25);
      rest = 24;
      return;
    }
    case 3:
      if (rest-- == 1) s.phase = 0;
      return;
    default:
      world.note_unported(run.key);
      return;
  }
}

}  // namespace orv2::objects::enemies
