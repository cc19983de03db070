/*
 * Builds a world from spawn records, restarts it, and records unported keys. build keeps a
 * pristine copy of the records so that reset can restore them and clear every spawned mark.
 */
#include "core/objects/object_world.hpp"

#include <algorithm>
#include <utility>

namespace orv2::objects {

ObjectWorld ObjectWorld::build(std::vector<level_docs::SpawnRecord> spawn_records, std::uint16_t camera_x) {
  ObjectWorld world;
  world.pristine_records = spawn_records;
  world.records = std::move(spawn_records);
  world.spawned.assign(world.records.size(), 0);
  world.view.camera_x = camera_x;
  world.scan.prev_camera_x = camera_x;
  // The 0xFF00 high byte means no scan is due on the first frame. For camera_x 40: (40 + 112) &
  // 0xF8 = 152, giving 0xFF98.
  world.scan.spawn_column = static_cast<std::uint16_t>(0xFF00 | ((camera_x + 112) & 0xF8));
  world.clock.frame_parity = 1;
  world.run.current_slot = kSlotBase;
  return world;
}

void ObjectWorld::reset() {
  records = pristine_records;
  spawned.assign(records.size(), 0);
  slots = {};
  scan = {};
  band = {};
  snapshot = {};
  counts = {};
  run = RunState{.current_slot = 0};
  pending = {};
  mailbox = {};
  requests = {};
  boss = {};
  setup.table_set = setup.level >= 10 ? 1 : 0;
  clock.count_parity = clock.frame_count & 1;
}

void ObjectWorld::note_unported(std::uint32_t key) {
  // A linear search keeps each key once, in the order first met.
  if (std::find(unported_keys.begin(), unported_keys.end(), key) == unported_keys.end()) {
    unported_keys.push_back(key);
  }
}

}  // namespace orv2::objects
