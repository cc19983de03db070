/*
 * Movement shared by the walking enemies, each working on the slot copy and the layout through
 * wall, ground and ceiling probes. probe_blocked takes only the world, so each wall test is read
 * straight after its own probe call. Slot byte kByteStep serves as both the hop-rise index and the
 * fall-table index, and byte 24 tells ground_walker_step which of the two it currently is. In the
 * phases used here, odd phases go left and even ones right, and adding or subtracting 2 switches
 * between walking and falling, or between full and low hops.
 */
#include "core/objects/enemies/walk_helpers.hpp"

#include <algorithm>

#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

constexpr std::uint8_t kFacingRight = 0x20;
constexpr std::uint8_t kCeilingSolid = 0x44;
constexpr std::uint8_t kCeilingOpen = 0x40;
// A hop that ends short starts the next one at this rise index (a 13-pixel hop).
constexpr std::uint8_t kLowHopStart = 10;
constexpr std::uint8_t kLandingsPerFullHop = 4;
constexpr int kCeilingReach = 18;

// Slot bytes of the hopping walker.
constexpr std::size_t kByteFalling = 24;   // 0 rising, 1 falling
constexpr std::size_t kByteLandings = 25;  // landings since the last full hop

// Adds dx with 16-bit wraparound, so stepping left from x 0 gives 0xFFFF.
void move_x(ObjectSlot& s, int dx) {
  s.set_x(lo16(s.x() + dx));
}

}  // namespace

void face_target(const ObjectWorld& world, ObjectSlot& s) {
  // The comparison is strict: a walker at exactly the target's x faces left, in phase 1.
  const bool right = s.x() < world.scan.target_x;
  s.flip_b = right ? kFacingRight : 0;
  s.phase = right ? 2 : 1;
}

void face_target_keep_flips(const ObjectWorld& world, ObjectSlot& s) {
  const bool right = s.x() < world.scan.target_x;
  // Bit 5 is cleared and then set only when facing right; every other flip bit is kept.
  s.flip_b = static_cast<std::uint8_t>((s.flip_b & ~kFacingRight) | (right ? kFacingRight : 0));
  s.phase = right ? 2 : 1;
}

std::int8_t distance_8bit(const ObjectWorld& world, const ObjectSlot& s) {
  // Only the low bytes take part and the result wraps into −128..127: a target low byte of 0x10
  // and an x_lo of 0x20 give 0xF0, which is −16.
  return static_cast<std::int8_t>(lo8(world.scan.target_x - s.x_lo));
}

void three_picture_step(std::uint8_t& counter, std::uint8_t& sprite) {
  // The counter runs 1, 2, 0 with steps +1, +1, −2, so the sprite is back at its base after three
  // calls. The modulo also brings an out-of-range counter back into 0..2.
  counter = static_cast<std::uint8_t>((counter + 1) % 3);
  sprite = lo8(sprite + kThreePictureCycle[counter]);
}

void walk_cycle_step_loose(std::uint8_t& counter, std::uint8_t& sprite) {
  // Only a counter of 3 wraps to 0. A counter of 4 or more keeps counting without moving the
  // sprite until the byte wraps from 255 to 0.
  counter = counter == 3 ? 0 : lo8(counter + 1);
  if (counter <= 3) sprite = lo8(sprite + kWalkCycle[counter]);
}

void fall_one_step(ObjectSlot& s, std::uint8_t& counter) {
  // The index is clamped for the read and stops increasing at 21, so a long fall keeps the speed
  // of the last table entry.
  s.set_y(lo16(s.y() + kFallSteps[std::min<std::uint8_t>(counter, kLastFallStep)]));
  if (counter < kLastFallStep) ++counter;
}

bool ceiling_solid(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout,
                   std::uint16_t x, std::uint16_t y) {
  // Starting as solid means that a metatile_at finding nothing leaves the answer solid.
  world.counts.probe_flags = kCeilingSolid;
  copy.probe_x = x;
  copy.probe_y = y;
  const auto m = metatile_at(world.coordinate_mask, layout, x, y);
  if (m && *m >= kFirstOpenMetatile) world.counts.probe_flags = kCeilingOpen;
  return world.counts.probe_flags == kCeilingSolid;
}

bool left_blocked(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout) {
  probe_left_7_11(world, copy, layout);
  return probe_blocked(world);
}

void ground_walker(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout,
                   std::uint8_t mode) {
  ObjectSlot& s = copy.slot;
  // Only mode 1 toggles the two pictures on even runs and has the phase 0 start-up run. Every
  // other mode goes straight to the step.
  if (mode == 1) {
    if (even_run(world)) s.sprite ^= 1;
    if (s.phase == 0) {
      face_target(world, s);
      s.flip_c = 0x10;
      s.flags = 0x56;
      return;
    }
  }
  ground_walker_step(world, copy, layout);
}

void ground_walker_step(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout) {
  ObjectSlot& s = copy.slot;
  if (s.phase < 1 || s.phase > 4) return;
  if (even_run(world)) {
    const bool left = s.phase == 1 || s.phase == 3;
    // The walker moves before it probes, so on meeting a wall it stands one pixel in and walks
    // back out on the next even run.
    move_x(s, left ? -1 : 1);
    if (left) {
      probe_left_7_11(world, copy, layout);
    } else {
      probe_right_7_11(world, copy, layout);
    }
    if (probe_blocked(world)) {
      // A turn leaves phase 1 or 2 even from phase 3 or 4.
      s.phase = left ? 2 : 1;
      s.flip_b ^= kFacingRight;
    }
    return;
  }

  std::uint8_t& index = s.byte(kByteStep);
  std::uint8_t& falling = s.byte(kByteFalling);
  if (falling != 1) {
    const std::uint8_t old = index;
    // Each rise takes kHopRise[old] pixels; when the new index reaches 21, the fall starts without
    // rising. From index 0 the entries 0..19 add up to 40 pixels, and from index 10 they add up to
    // 13.
    if (old != kLastFallStep) {
      index = lo8(old + 1);
      if (index != kLastFallStep) {
        s.set_y(lo16(s.y() - kHopRise[old]));
        // A solid ceiling 18 pixels above the new y ends the rise on this run, after this step's
        // rise has been applied.
        if (!ceiling_solid(world, copy, layout, s.x(), lo16(s.y() - kCeilingReach))) return;
      }
    }
    index = 0;
    falling = 1;
    return;
  }

  fall_one_step(s, index);
  if (!ground_probe(world, copy, layout, s.x(), s.y())) return;
  falling = 0;
  std::uint8_t& landings = s.byte(kByteLandings);
  // Every fourth landing resets to a full hop from index 0 and faces the target. The other
  // landings set up a 13-pixel hop from index 10 and move phase 1/2 to 3/4.
  ++landings;
  if (landings == kLandingsPerFullHop) {
    index = 0;
    landings = 0;
    face_target(world, s);
  } else {
    index = kLowHopStart;
    if (s.phase == 1 || s.phase == 2) s.phase = lo8(s.phase + 2);
  }
}

WalkResult walk_and_fall(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout,
                         std::uint8_t mode) {
  ObjectSlot& s = copy.slot;
  // Both directions probe before moving, so a blocked walker turns without moving. ++phase and
  // --phase keep the falling state, for example 3 becomes 4.
  if (mode % 2 == 0) {
    if (left_blocked(world, copy, layout)) {
      ++s.phase;
      s.flip_b ^= kFacingRight;
      return WalkResult::kTurned;
    }
    move_x(s, -1);
  } else {
    probe_right_7_11(world, copy, layout);
    if (probe_blocked(world)) {
      --s.phase;
      s.flip_b ^= kFacingRight;
      return WalkResult::kTurned;
    }
    move_x(s, 1);
  }
  if (mode >= 2) {
    // The fall index is kept on landing: a later fall starts at the speed this one ended with.
    fall_one_step(s, s.byte(kByteStep));
    if (!ground_probe(world, copy, layout, s.x(), s.y())) return WalkResult::kWalked;
    s.phase = lo8(s.phase - 2);
    return WalkResult::kLanded;
  }
  // A walking mode steps off an edge and starts falling on the same run, with phase 1/2 becoming
  // 3/4.
  if (!ground_probe(world, copy, layout, s.x(), s.y())) {
    s.phase = lo8(s.phase + 2);
    return WalkResult::kStartedFall;
  }
  return WalkResult::kWalked;
}

void ledge_walker(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout,
                  std::uint8_t phase) {
  // The mode is phase − 1: phase 1 walks left, 2 walks right, 3 falls left and 4 falls right.
  if (phase >= 1 && phase <= 4) walk_and_fall(world, copy, layout, lo8(phase - 1));
}

PatrolResult patrol_step(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout) {
  ObjectSlot& s = copy.slot;
  if (s.phase != 1 && s.phase != 2) return PatrolResult::kNotWalking;
  const bool left = s.phase == 1;
  // Even runs move and test the wall. Odd runs only test the ground at the present x, so a walker
  // stands one pixel past an edge for one run before it turns.
  if (even_run(world)) {
    move_x(s, left ? -1 : 1);
    if (left) {
      probe_left_7_11(world, copy, layout);
    } else {
      probe_right_7_11(world, copy, layout);
    }
    if (!probe_blocked(world)) return PatrolResult::kMoved;
    s.phase = left ? 2 : 1;
    s.flip_b ^= kFacingRight;
    return PatrolResult::kTurnedAtWall;
  }
  if (ground_probe(world, copy, layout, s.x(), s.y())) return PatrolResult::kGround;
  s.phase = left ? 2 : 1;
  s.flip_b ^= kFacingRight;
  return PatrolResult::kTurnedAtEdge;
}

}  // namespace orv2::objects::enemies
