/*
 * Shared helpers for object routines: layout lookups, wall and ground probes, the vertical
 * visibility test, restarts, knocked-back motion, child spawning, the walk cycle and boss
 * metasprite drawing. Probes report through world.counts.probe_flags and the copy's probe_x and
 * probe_y, so callers test probe_blocked(world) right after the probe call, as kick_push and
 * knocked_motion do. Coordinates are 16-bit and wrap through lo16 and lo8.
 */
#include "core/objects/object_helpers.hpp"

#include <algorithm>
#include <optional>

#include "core/objects/object_tables_lookup.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects {

std::optional<std::uint8_t> metatile_at(std::uint16_t mask, const level_docs::LayoutView& layout,
                                        std::uint16_t x, std::uint16_t y) {
  // Coordinates are masked, then divided by 16 into cells. Layout dims count 16-cell blocks, so a
  // width of 2 gives 32 columns.
  const std::size_t column = static_cast<std::size_t>(x & mask) >> 4;
  const std::size_t row = static_cast<std::size_t>(y & mask) >> 4;
  const std::size_t columns = std::size_t{layout.dims.width} * 16;
  const std::size_t rows = std::size_t{layout.dims.height} * 16;
  // Cells past the layout, or past a cells vector shorter than the dims imply, give nullopt.
  if (column >= columns || row >= rows) return std::nullopt;
  const std::size_t index = row * columns + column;
  if (index >= layout.cells.size()) return std::nullopt;
  return layout.cells[index];
}

std::uint8_t tile_at(std::uint16_t mask, const level_docs::LayoutView& layout, std::uint16_t x,
                     std::uint16_t y) {
  // Reads the cell 8 pixels left of and 16 above the point, and gives 0 when it lies outside the
  // layout.
  return metatile_at(mask, layout, lo16(x - 8), lo16(y - 16)).value_or(0);
}

namespace {

struct WallProbe {
  int dx;         // x offset of both points
  int first_dy;   // the first point is this far above the origin
  int second_dy;  // the second point, tested only when the first is open
  bool right;     // the side, for probe_flags
};

// A wall probe point is open when its cell lies inside the layout and is not a solid metatile.
bool wall_open(const ObjectWorld& world, const level_docs::LayoutView& layout, std::uint16_t x,
               std::uint16_t y) {
  const auto m = metatile_at(world.coordinate_mask, layout, x, y);
  // A point outside the layout counts as closed, just like a solid metatile.
  return m && *m >= kFirstOpenMetatile;
}

void run_wall_probe(const WallProbe& p, ObjectWorld& world, WorkingSlot& copy,
                    const level_docs::LayoutView& layout) {
  // The blocked flag is written first, so either early return below leaves it. Only when both
  // points are open does it become the open flag.
  world.counts.probe_flags = p.right ? kProbeRightBlocked : kProbeLeftBlocked;
  const std::uint16_t x = lo16(copy.slot.x() + p.dx);
  copy.probe_x = x;
  // probe_right_11_19 on (0x100, 0x100) tests x 0x10B at y 0xED, then at y 0xFC. probe_y is left
  // at the point that stopped the probe, or at the second point.
  copy.probe_y = lo16(copy.slot.y() - p.first_dy);
  if (!wall_open(world, layout, x, copy.probe_y)) return;
  copy.probe_y = lo16(copy.slot.y() - p.second_dy);
  if (!wall_open(world, layout, x, copy.probe_y)) return;
  world.counts.probe_flags = p.right ? kProbeRightOpen : kProbeLeftOpen;
}

}  // namespace

void probe_left_7_11(ObjectWorld& w, WorkingSlot& c, const level_docs::LayoutView& l) {
  run_wall_probe({-7, 11, 5, false}, w, c, l);
}
void probe_right_7_11(ObjectWorld& w, WorkingSlot& c, const level_docs::LayoutView& l) {
  run_wall_probe({7, 11, 5, true}, w, c, l);
}
void probe_left_7_8(ObjectWorld& w, WorkingSlot& c, const level_docs::LayoutView& l) {
  run_wall_probe({-7, 8, 5, false}, w, c, l);
}
void probe_right_7_8(ObjectWorld& w, WorkingSlot& c, const level_docs::LayoutView& l) {
  run_wall_probe({7, 8, 5, true}, w, c, l);
}
void probe_left_11_19(ObjectWorld& w, WorkingSlot& c, const level_docs::LayoutView& l) {
  run_wall_probe({-11, 19, 4, false}, w, c, l);
}
void probe_right_11_19(ObjectWorld& w, WorkingSlot& c, const level_docs::LayoutView& l) {
  run_wall_probe({11, 19, 4, true}, w, c, l);
}
void probe_left_19_11(ObjectWorld& w, WorkingSlot& c, const level_docs::LayoutView& l) {
  run_wall_probe({-19, 11, 5, false}, w, c, l);
}
void probe_right_19_11(ObjectWorld& w, WorkingSlot& c, const level_docs::LayoutView& l) {
  run_wall_probe({19, 11, 5, true}, w, c, l);
}

void probe_left_11_11(ObjectWorld& w, WorkingSlot& c, const level_docs::LayoutView& l) {
  run_wall_probe({-11, 11, 5, false}, w, c, l);
}
void probe_right_11_11(ObjectWorld& w, WorkingSlot& c, const level_docs::LayoutView& l) {
  run_wall_probe({11, 11, 5, true}, w, c, l);
}

bool ground_probe(ObjectWorld& world, WorkingSlot& copy, const level_docs::LayoutView& layout,
                  std::uint16_t x, std::uint16_t y) {
  world.counts.probe_flags = kProbeGround;
  copy.probe_y = y;
  // Only the top four rows of each 16-pixel cell (y & 15 from 0 to 3) can stand on ground: y 0x105
  // has bit 0x04 set and gives no ground without reading the layout. On this path probe_x is not
  // updated.
  if ((y & 0x0C) != 0) {
    world.counts.probe_flags = kProbeNoGround;
    return false;
  }
  copy.probe_x = x;
  // A cell outside the layout counts as ground.
  const auto m = metatile_at(world.coordinate_mask, layout, x, y);
  if (m && *m >= kFirstNoGroundMetatile) {
    world.counts.probe_flags = kProbeNoGround;
    return false;
  }
  return true;
}

bool left_picture_vertically(const ObjectWorld& w, const ObjectSlot& s) {
  // In wide views below room 16 the window follows the camera, less the shake offset. The bounds
  // reach 88 pixels above and 72 below it, each widened by the margin and moved by camera_lift.
  // Otherwise screen rows 160 and beyond count as gone.
  if (w.wide_view() && w.snapshot.camera_room < 16) {
    const int base = w.view.camera_y + w.view.view_offset_y - (w.snapshot.shake_phase & 3);
    const int y = s.y();
    return y < base - w.view.camera_lift - w.view.view_margin_y - 88 ||
           y >= base + w.view.view_margin_y - w.view.camera_lift + 72;
  }
  return s.screen_y >= 160;
}

void restart_as_anim(ObjectWorld& world, ObjectSlot& s, const level_docs::ObjectTables& tables) {
  // Only slots linked to a record take the new anim's sprite and clear bytes 14 to 30. Every slot
  // reports slot_changed.
  if (s.linked_to_record()) {
    s.sprite = anim_sprite(tables, uses_table_set_b(world.setup.level), s.anim);
    clear_slot_bytes(s, 14, 30);
  }
  world.counts.slot_changed = 1;
}

KnockedResult knocked_motion(WorkingSlot& copy, std::uint16_t target_x, ObjectWorld& world,
                             const level_docs::LayoutView& layout) {
  ObjectSlot& s = copy.slot;
  std::uint8_t& counter = s.byte(kByteStep);
  // Phase 0 picks the direction: a slot left of target_x takes phase 2, which moves it left, away
  // from the target. Phases 1 and 3 move right, 2 and 4 left, 1 and 2 rise, and 3 and 4 fall.
  if (s.phase == 0) {
    s.phase = s.x() < target_x ? 2 : 1;
    s.flip_b = s.x() >= target_x ? 0x20 : 0;
    return {KnockedResult::kStarted, 0};
  }
  if (s.phase > 4) return {KnockedResult::kMoving, 0};

  if (s.phase == 1 || s.phase == 3) {
    s.set_x(lo16(s.x() + 1));
    probe_right_7_11(world, copy, layout);
    // A wall reverses the direction by stepping 1 to 2 or 3 to 4 (or back), which keeps the rising
    // or falling half.
    if (probe_blocked(world)) ++s.phase;
  } else {
    s.set_x(lo16(s.x() - 1));
    probe_left_7_11(world, copy, layout);
    if (probe_blocked(world)) --s.phase;
  }

  // Counter values 0 to 14 give 15 rise steps. At 14 the counter resets and the phase moves up by
  // 2 into the matching falling phase.
  if (s.phase <= 2) {
    s.set_y(lo16(s.y() - kRiseSteps[std::min<std::size_t>(counter, 15)]));
    if (counter == 14) {
      counter = 0;
      s.phase = static_cast<std::uint8_t>(s.phase + 2);
    } else {
      counter = std::min<std::uint8_t>(static_cast<std::uint8_t>(counter + 1), 15);
    }
    return {KnockedResult::kMoving, 0};
  }

  // The fall speeds up through kFallSteps and holds at its last entry, 21, until the ground probe
  // finds ground.
  s.set_y(lo16(s.y() + kFallSteps[std::min<std::size_t>(counter, 21)]));
  counter = std::min<std::uint8_t>(static_cast<std::uint8_t>(counter + 1), 21);
  if (!ground_probe(world, copy, layout, s.x(), s.y())) return {KnockedResult::kMoving, 0};
  // knocked value 2 asks the caller to restore the slot's flags on landing.
  if (s.knocked() == 2) return {KnockedResult::kLandedRestore, s.flags};
  return {KnockedResult::kLanded, 0};
}

std::optional<std::size_t> spawn_child(ObjectWorld& world, const ChildPlacement& placement) {
  std::optional<std::size_t> found;
  // Takes the first empty slot and leaves it parked. Its link loses its low four bits, and
  // parked_count goes up.
  for (std::size_t i = 0; i < ObjectWorld::kSlots; ++i) {
    ObjectSlot& child = world.slots[i];
    if (child.state != kSlotEmpty) continue;
    child.set_x(placement.x);
    child.set_y(placement.y);
    if (placement.record_flags) child.record_flags = *placement.record_flags;
    child.anim = world.pending.spawn_anim;
    child.set_link(static_cast<std::uint16_t>(placement.link & 0xFFF0));
    child.state = kSlotParked;
    child.sprite = world.pending.spawn_sprite;
    child.flip_b = world.pending.spawn_facing;
    ++world.counts.parked_count;
    found = i;
    break;
  }
  // The pending spawn anim, sprite and facing are cleared whether or not a slot was found, so a
  // failed spawn does not carry them into the next one.
  world.pending.spawn_anim = world.pending.spawn_sprite = world.pending.spawn_facing = 0;
  return found;
}

void walk_cycle_step(std::uint8_t& counter, std::uint8_t& sprite) {
  // The counter cycles 0 to 3, and the sprite adds the matching kWalkCycle entry with byte wrap.
  counter = static_cast<std::uint8_t>((counter + 1) & 3);
  sprite = lo8(sprite + kWalkCycle[counter]);
}

void draw_boss_metasprite(std::span<const std::uint8_t> record, std::uint32_t placement,
                          std::vector<RoomSpriteCell>& sprites) {
  // placement packs x in bits 8 to 15, y in 16 to 23 and the flip byte in 24 to 31. The record is
  // a run of 4-byte cells (dy, dx, tile, attr), ended by kBossRecordEnd or by running out of
  // bytes.
  const auto base_x = static_cast<std::uint8_t>(placement >> 8);
  auto base_y = static_cast<std::uint8_t>(placement >> 16);
  const auto flip = static_cast<std::uint8_t>(placement >> 24);
  const bool mirror_y = (flip & 0x40) != 0;
  const bool mirror_x = (flip & 0x20) != 0;
  std::size_t i = 0;
  while (i < record.size() && record[i] != level_docs::kBossRecordEnd) {
    // An origin entry moves base_y only when mirroring vertically, and is skipped otherwise.
    if (record[i] == level_docs::kBossRecordOrigin) {
      if (i + 1 >= record.size()) break;
      if (mirror_y) base_y = lo8(base_y + record[i + 1]);
      i += 2;
      continue;
    }
    if (i + 4 > record.size()) break;
    const std::uint8_t dy = record[i], dx = record[i + 1], tile = record[i + 2], attr = record[i + 3];
    i += 4;
    const std::uint8_t y = mirror_y ? lo8(base_y - 8 - dy) : lo8(base_y + dy);
    const std::uint8_t x = mirror_x ? lo8(base_x - 8 - dx) : lo8(base_x + dx);
    // Cells below row 159 are dropped. Cells right of column 167 are still emitted, at y 0 and
    // with attr not flipped.
    if (y > 159) continue;
    if (x > 167) {
      sprites.push_back({0, x, tile, attr});
    } else {
      sprites.push_back({y, x, tile, static_cast<std::uint8_t>(attr ^ flip)});
    }
  }
}

}  // namespace orv2::objects
