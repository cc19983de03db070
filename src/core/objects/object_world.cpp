#include "core/objects/object_world.hpp"

#include <algorithm>
#include <utility>

namespace orv2::objects {

ObjectWorld ObjectWorld::build(std::vector<level_docs::SpawnRecord> spawn_records, std::uint16_t camera_x) {
  ObjectWorld world;
  world.pristine_records = spawn_records;
  world.records = std::move(spawn_records);
  world.spawned.assign(world.records.size(), 0);
  world.camera_x = camera_x;
  world.prev_camera_x = camera_x;
  world.spawn_column = static_cast<std::uint16_t>(0xFF00 | ((camera_x + 112) & 0xF8));
  world.frame_parity = 1;
  world.current_slot = kSlotBase;
  return world;
}

void ObjectWorld::reset() {
  records = pristine_records;
  spawned.assign(records.size(), 0);
  slots = {};
  cursor = 0;
  stream_off = 0;
  scroll_dir = 0;
  prev_camera_x = 0;
  spawn_column = 0;
  target_x = 0;
  target_y = 0;
  band_valid = 0;
  snapshot = PlayerSnapshot{};
  parked_count = 0;
  active_count = 0;
  slot_changed = 0;
  defeat_mode = 0;
  probe_flags = 0;
  current_slot = 0;
  spawn_anim = spawn_sprite = spawn_facing = 0;
  kick_guard = 0;
  kick_request = 0;
  // The mailbox.
  carry_x = {};
  carry_y = {};
  stomped = stomp_bounce = stomp_pending = stomp_in_room = platform = touched = 0;
  pickup = guard = shield_bits = hurt = chain_marker = kill_chain = extra_lives = 0;
  sfx_request = sfx_request_2 = sfx_request_3 = 0;
  music_request = {};
  timer_request = {};
  boss_defeated = clear_request = timer_stop = 0;
  shake_request = {};
  room_request = {};
  room_count = 0;
  room_health = 0;
  // The boss bytes.
  boss_stomped = boss_stomped_next = hurt_phase = hurt_flags = 0;
  intro_blink = room_signal = quake_flag = jump_select = 0;
  room_side = room_pattern = room_trigger = room_enraged = room_alternate = 0;
  table_set = level >= 10 ? 1 : 0;
  count_parity = frame_count & 1;
}

void ObjectWorld::note_unported(std::uint32_t key) {
  if (std::find(unported_keys.begin(), unported_keys.end(), key) == unported_keys.end()) {
    unported_keys.push_back(key);
  }
}

}  // namespace orv2::objects
