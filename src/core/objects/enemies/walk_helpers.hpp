#pragma once

// How enemies of the ordinary levels walk: one pixel at a time along the ground, turning back at
// walls, hopping in arcs (`ground_walker`) or dropping off ledges (`walk_and_fall`), and the
// patrol step that turns at walls and at the ends of the ground. Also the small conventions the
// walkers share: facing the target and the picture cycles.

#include <array>
#include <cstdint>

#include "core/level_docs/layout_view.hpp"
#include "core/objects/object_slot.hpp"
#include "core/objects/object_world.hpp"

namespace orv2::objects::enemies {

// Pixels taken from y per step of a hop (the tail of the bosses' longer rise table).
inline constexpr std::array<std::uint8_t, 22> kHopRise = {3, 2, 3, 3, 2, 3, 3, 3, 2, 3, 2,
                                                          1, 2, 2, 1, 2, 1, 1, 1, 0, 0, 0};
// Sprite steps of the three-picture cycle: base, base+1, base+2.
inline constexpr std::array<std::int8_t, 3> kThreePictureCycle = {-2, 1, 1};

// The last fall-table index; a fall keeps this speed.
inline constexpr std::uint8_t kLastFallStep = 21;

// Facing the target: flip_b = 0x20 and phase 2 (right) when x < target_x, else 0 and phase 1.
void face_target(const ObjectWorld& world, ObjectSlot& s);
// The same, changing only bit 5 of flip_b.
void face_target_keep_flips(const ObjectWorld& world, ObjectSlot& s);
// The low byte of target_x minus the low byte of x, as a signed byte.
std::int8_t distance_8bit(const ObjectWorld& world, const ObjectSlot& s);
// Runs where frame_count is even, or a multiple of 4 or 8.
inline bool even_run(const ObjectWorld& w) {
  return (w.clock.frame_count & 1) == 0;
}
inline bool fourth_run(const ObjectWorld& w) {
  return (w.clock.frame_count & 3) == 0;
}
inline bool eighth_run(const ObjectWorld& w) {
  return (w.clock.frame_count & 7) == 0;
}

// Advances the three-picture cycle counter (mod 3) and the sprite with it.
void three_picture_step(std::uint8_t& counter, std::uint8_t& sprite);
// The walk cycle whose counter may hold any byte: it advances (4 wraps to 0) and only a step
// of 0..3 moves the sprite.
void walk_cycle_step_loose(std::uint8_t& counter, std::uint8_t& sprite);
// y += the fall table at the counter, which advances and stays at its last entry.
void fall_one_step(ObjectSlot& s, std::uint8_t& counter);

// The ceiling test at (x, y): probe_flags 0x44, lowered to 0x40 when the metatile there is open
// (0x38 or more); true when the ceiling is solid. Outside the layout is solid.
bool ceiling_solid(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout,
                   std::uint16_t x, std::uint16_t y);
// The left wall probe 7/11 at the present position; true when the way is blocked.
bool left_blocked(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout);

// The hopping walker's movement; mode 1 adds the two-picture walk and its start-up run.
void ground_walker(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout,
                   std::uint8_t mode);
// One run of the hop: horizontal steps on even counts, vertical ones on odd counts; phases 1..4.
void ground_walker_step(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout);

// What walk_and_fall did.
enum class WalkResult : std::uint8_t {
  kTurned = 0,  // turned at a wall without moving
  kWalked = 1,  // walked on, or still falling
  kStartedFall = 2,
  kLanded = 3,
};
// One pixel along the ground, or one step of a fall: mode 0 left, 1 right, 2 left falling,
// 3 right falling (the phase changes relative to the caller's numbering).
WalkResult walk_and_fall(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout,
                         std::uint8_t mode);
// walk_and_fall for phases 1..4; other phases do nothing.
void ledge_walker(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout,
                  std::uint8_t phase);

// What patrol_step did.
enum class PatrolResult : std::uint8_t {
  kGround = 0,  // ground found, nothing moved
  kTurnedAtWall = 3,
  kMoved = 4,
  kTurnedAtEdge = 5,  // no ground under it
  kNotWalking = 255,  // phase not 1 or 2
};
// Even runs step one pixel and turn at walls; odd runs test the ground and turn where it ends.
PatrolResult patrol_step(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout);

}  // namespace orv2::objects::enemies
