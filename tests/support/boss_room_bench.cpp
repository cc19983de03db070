/*
 * Sets up the boss-room bench and runs one behaviour key on one slot per frame, the way the room
 * pass does. current_slot gets the slot's address (kSlotBase plus 32 per slot), and the per-run
 * marks are cleared. The key is then dispatched on a WorkingSlot copy, which is written back
 * afterwards.
 */
#include "tests/support/boss_room_bench.hpp"

#include "core/objects/key_table/key_table.hpp"
#include "core/objects/object_helpers.hpp"

namespace orv2::test {

std::vector<std::uint8_t> bench_profile(std::size_t entries) {
  std::vector<std::uint8_t> p(objects::kFallSteps.begin(), objects::kFallSteps.end());
  // Pads with 3 up to `entries`; if kFallSteps is longer than that, the copy is cut to `entries`.
  p.resize(entries, 3);
  return p;
}

BossRoomBench::BossRoomBench() {
  world.room.number = 8;
  world.room.room_sprite = 99;
  world.room.room_timer = 80;
  world.room.player_screen_x = 0x50;
  world.boss.room_health = 6;
  world.run.current_slot = 0;
  world.clock.frame_count = 0;
  tables.boss_picker_profile = bench_profile();
  tables.boss_picker_profile_15 = bench_profile();
}

void BossRoomBench::run(std::uint32_t key, std::size_t index, int runs) {
  for (int i = 0; i < runs; ++i) {
    world.run.current_slot = static_cast<std::uint16_t>(objects::kSlotBase + 32 * index);
    world.counts.slot_changed = 0;
    world.boss.boss_stomped = world.boss.boss_stomped_next = 0;
    objects::WorkingSlot copy{world.slots.at(index)};
    world.dispatch_behaviour(key, copy, {}, tables, objects::key_table::find_behaviour);
    // Cleared before the write-back, so a hit byte set by a test acts on one run only.
    copy.slot.hit = 0;
    world.slots.at(index) = copy.slot;
    ++world.clock.frame_count;
  }
}

}  // namespace orv2::test
