#include "core/objects/child_spawning.hpp"

#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects {

std::pair<bool, std::size_t> spawn_dynamic(ObjectWorld& world, const ObjectSlot& current) {
  // Before the first run of a frame current_slot is 0; the child then still links into the
  // slot area.
  const auto hi = static_cast<std::uint8_t>(world.current_slot >> 8);
  const auto lo = static_cast<std::uint8_t>(world.current_slot & 0xF0);
  return spawn_child(current, hi != 0 ? hi : static_cast<std::uint8_t>(kSlotBase >> 8), lo, world);
}

std::pair<bool, std::size_t> spawn_child_at(std::uint16_t x, std::uint16_t y, std::uint16_t current_slot,
                                            ObjectWorld& world) {
  std::pair<bool, std::size_t> found{false, 0};
  for (std::size_t i = 0; i < ObjectWorld::kSlots; ++i) {
    ObjectSlot& child = world.slots[i];
    if (child.state != kSlotEmpty) continue;
    child.set_x(x);
    child.set_y(y);
    child.anim = world.spawn_anim;
    child.set_link(static_cast<std::uint16_t>(current_slot & 0xFFF0));
    child.state = kSlotParked;
    child.sprite = world.spawn_sprite;
    child.flip_b = world.spawn_facing;
    ++world.parked_count;
    found = {true, i};
    break;
  }
  world.spawn_anim = world.spawn_sprite = world.spawn_facing = 0;
  return found;
}

void moneybag_reward(ObjectWorld& world) {
  world.defeat_count = bcd_increment(world.defeat_count);
  if (world.defeat_count != 0) return;
  world.spawn_anim = kMoneybagAnim;
  world.spawn_sprite = kMoneybagSprite;
  spawn_child_at(world.camera_x, world.camera_y, world.current_slot, world);
  world.sfx_request = kMoneybagSound;
}

}  // namespace orv2::objects
