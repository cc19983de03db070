#pragma once

// A bench for boss-room behaviours: an object world with the room bytes a room load leaves
// (health 6, hurt time 80), object tables with a fall profile, and the room's slots; runs a
// behaviour key on a slot the way the boss-room pass does, one run per frame count.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/level_docs/object_tables.hpp"
#include "core/objects/object_world.hpp"

namespace orv2::test {

// The bench's fall profile: the object fall steps, then 3 pixels a step; 40 entries.
std::vector<std::uint8_t> bench_profile(std::size_t entries = 40);

class BossRoomBench {
 public:
  // Room 8's bytes (health 6, room_timer 80, room_sprite 99), frame count 0, profile
  // bench_profile() in both profile tables, the player at screen column 0x50.
  BossRoomBench();

  // Runs `key` on slot `index` `runs` times through the key table, as the room pass does: the
  // run's marks cleared first, the copy written back and `hit` cleared after; frame_count goes
  // up by one after each run.
  void run(std::uint32_t key, std::size_t index, int runs = 1);
  // Runs until `done` holds for slot `index` or `limit` runs have passed; returns the runs made.
  template <typename Done>
  int run_until(std::uint32_t key, std::size_t index, Done done, int limit = 1000) {
    int n = 0;
    while (n < limit && !done(world.slots.at(index))) {
      run(key, index);
      ++n;
    }
    return n;
  }

  objects::ObjectWorld world;
  level_docs::ObjectTables tables;
};

}  // namespace orv2::test
