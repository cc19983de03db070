/*
 * Runs two objects that track a parent slot found through their link word. The rider rises 24
 * pixels on its first run, then stays 24 above the parent and animates on every fourth run. The
 * splitter child stays 20 below and animates on even runs. When its parent is no longer active, it
 * sets defeat mode 2 and despawns.
 */
#include "core/objects/enemies/splitter_child.hpp"

#include "core/objects/enemies/slot_motion.hpp"
#include "core/objects/enemies/walk_helpers.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::enemies {

namespace {

constexpr int kRiderHeight = 24;
constexpr int kChildDrop = 20;

// Follows the parent: its x, its y plus `dy`, and its record flags.
void follow(ObjectSlot& s, const ObjectSlot& parent, int dy) {
  s.set_x(parent.x());
  s.set_y(lo16(parent.y() + dy));
  s.record_flags = parent.record_flags;
}

}  // namespace

// The link is an address inside the slot table. kSlotBase + 2 × kSize gives slot 2; any address
// outside the table gives no parent.
std::optional<std::size_t> parent_slot(const ObjectSlot& s) {
  const std::uint16_t link = s.link();
  const std::uint16_t end = kSlotBase + ObjectWorld::kSlots * ObjectSlot::kSize;
  if (link < kSlotBase || link >= end) return std::nullopt;
  return (link - kSlotBase) / ObjectSlot::kSize;
}

void rider(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 0) {
    shift_y(s, -kRiderHeight);
    s.phase = 1;
    s.flags = 0x4D;
    return;
  }
  const auto parent = parent_slot(s);
  // A phase above 1, or a link outside the table, is reported under the run's key.
  if (s.phase > 1 || !parent) {
    world.note_unported(run.key);
    return;
  }
  follow(s, world.slots[*parent], -kRiderHeight);
  if (fourth_run(world)) walk_cycle_step(s.byte(kByteCycle), s.sprite);
}

void splitter_child(ObjectWorld& world, WorkingSlot& copy, const BehaviourContext& run) {
  ObjectSlot& s = copy.slot;
  if (s.phase == 0) {
    s.phase = 1;
    return;
  }
  const auto parent = parent_slot(s);
  if (s.phase > 1 || !parent) {
    world.note_unported(run.key);
    return;
  }
  if (even_run(world)) walk_cycle_step(s.byte(kByteCycle), s.sprite);
  const ObjectSlot& p = world.slots[*parent];
  follow(s, p, kChildDrop);
  // The child first follows its parent's last position, then leaves once the parent is not active.
  if (p.state == kSlotActive) return;
  world.counts.defeat_mode = 2;
  world.despawn(copy, run.tables);
}

}  // namespace orv2::objects::enemies
