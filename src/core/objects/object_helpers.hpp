#pragma once

// Operations that object behaviours share: metatile lookups, the wall and ground probes, the
// fall and rise tables, the knocked motion, child spawning, the walking-picture cycle and the
// drawer of boss sprite records.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/level_docs/layout_view.hpp"
#include "core/level_docs/object_tables.hpp"
#include "core/objects/object_slot.hpp"
#include "core/objects/object_world.hpp"

namespace orv2::objects {

// Metatile classes of the object probes.
inline constexpr std::uint8_t kFirstOpenMetatile = 0x38;      // below: a solid wall
inline constexpr std::uint8_t kFirstNoGroundMetatile = 0x48;  // below: ground for the ground probe

// probe_flags values: the low bit of each side is its blocked bit.
inline constexpr std::uint8_t kProbeLeftBlocked = 0x22;
inline constexpr std::uint8_t kProbeLeftOpen = 0x20;
inline constexpr std::uint8_t kProbeRightBlocked = 0x11;
inline constexpr std::uint8_t kProbeRightOpen = 0x10;
inline constexpr std::uint8_t kProbeGround = 0x88;
inline constexpr std::uint8_t kProbeNoGround = 0x80;

// Pixels added to y per falling step; the step counter stops at the last entry.
inline constexpr std::array<std::uint8_t, 22> kFallSteps = {0, 0, 1, 1, 1, 2, 1, 2, 2, 1, 2,
                                                            3, 2, 3, 3, 3, 2, 3, 3, 2, 3, 3};
// Pixels taken from y per rising step of the knocked motion.
inline constexpr std::array<std::uint8_t, 16> kRiseSteps = {3, 3, 2, 3, 2, 1, 2, 2, 1, 2, 1, 1, 1, 0, 0, 0};
// Added to a walker's sprite per animation step: base, base+1, base, base+2, base.
inline constexpr std::array<std::int8_t, 4> kWalkCycle = {-2, 1, -1, 2};

// The metatile of the cell holding pixel (x & mask, y & mask); none outside the layout.
std::optional<std::uint8_t> metatile_at(std::uint16_t mask, const level_docs::LayoutView& layout,
                                        std::uint16_t x, std::uint16_t y);
// The metatile under a sprite-space point: ((x - 8) & mask, (y - 16) & mask); 0 outside.
std::uint8_t tile_at(std::uint16_t mask, const level_docs::LayoutView& layout, std::uint16_t x,
                     std::uint16_t y);

// Wall probes: probe_flags = the side's blocked value, raised to open only when both points
// (x + dx, y - first) and (x + dx, y - second) are open. The name gives |dx| and the first y.
void probe_left_7_11(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout);
void probe_right_7_11(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout);
void probe_left_7_8(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout);
void probe_right_7_8(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout);
void probe_left_11_19(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout);
void probe_right_11_19(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout);
void probe_left_19_11(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout);
void probe_right_19_11(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout);
void probe_left_11_11(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout);
void probe_right_11_11(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout);
// Whether the last wall probe found the way blocked.
inline bool probe_blocked(const ObjectWorld& world) {
  return (world.counts.probe_flags & 0x03) != 0;
}

// Ground probe at (x, y); true when there is ground. Rows whose y has bits 2..3 set never do.
bool ground_probe(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout,
                  std::uint16_t x, std::uint16_t y);

// Whether an object has left the picture vertically: outside the wide view's band while the
// camera is not in room mode, else below the console screen (screen_y 160 or more).
bool left_picture_vertically(const ObjectWorld& world, const ObjectSlot& s);

// Starts the object over as animation s.anim: a record's object takes that animation's sprite
// and loses bytes 14..30; the slot is marked changed either way.
void restart_as_anim(ObjectWorld& world, ObjectSlot& s, const level_docs::ObjectTables& tables);

// Result of one run of the knocked motion.
struct KnockedResult {
  enum Kind : std::uint8_t {
    kLanded = 0,         // ended on the ground
    kLandedRestore = 1,  // ended on the ground; flags go back to `flags`
    kMoving = 2,         // still in the air
    kStarted = 3,        // first run: direction chosen, nothing more this run
  };
  Kind kind = kMoving;
  std::uint8_t flags = 0;  // kLandedRestore: the flags to restore
};
// The motion of an object knocked from below (knocked byte 1 or 2): a hop away from the target
// x, then a fall with the fall table until ground.
KnockedResult knocked_motion(WorkingSlot& copy, std::uint16_t target_x, ObjectWorld& world,
                             const level_docs::LayoutView& layout);

// Where spawn_child places a child: its position, its link (the low nibble is cleared), and its
// record_flags, or none to keep the byte the empty slot holds.
struct ChildPlacement {
  std::uint16_t x = 0, y = 0;
  std::uint16_t link = 0;
  std::optional<std::uint8_t> record_flags;
};
// Spawns the world's spawn request as a parked object into the first empty slot, placed as
// given. Clears the request either way; returns the slot, if any.
std::optional<std::size_t> spawn_child(ObjectWorld& world, const ChildPlacement& placement);

// One step of a walker's picture cycle: the 0..3 counter advances and the sprite follows.
void walk_cycle_step(std::uint8_t& counter, std::uint8_t& sprite);

// Appends the cells of a boss sprite record placed by `placement` (sprite | base x << 8 |
// base y << 16 | flip << 24) to the sprite list.
void draw_boss_metasprite(std::span<const std::uint8_t> record, std::uint32_t placement,
                          std::vector<RoomSpriteCell>& sprites);

}  // namespace orv2::objects
