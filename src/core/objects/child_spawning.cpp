#include "core/objects/child_spawning.hpp"

#include "core/bcd/bcd.hpp"
#include "core/objects/object_helpers.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects {

std::optional<std::size_t> spawn_dynamic(ObjectWorld& world, const ObjectSlot& current) {
  // Before the first run of a frame current_slot is 0; the child then still links into the
  // slot area.
  const std::uint16_t slot = world.run.current_slot;
  const std::uint16_t link = (slot >> 8) != 0 ? slot : static_cast<std::uint16_t>(kSlotBase | (slot & 0xFF));
  return spawn_child(world, {current.x(), current.y(), link, current.record_flags});
}

void moneybag_reward(ObjectWorld& world) {
  world.defeat_count = bcd::increment(world.defeat_count);
  if (world.defeat_count != 0) return;
  world.pending.spawn_anim = kMoneybagAnim;
  world.pending.spawn_sprite = kMoneybagSprite;
  spawn_child(world, {world.view.camera_x, world.view.camera_y, world.run.current_slot, std::nullopt});
  world.requests.sfx_request = kMoneybagSound;
}

}  // namespace orv2::objects
