#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/sixteen_objects.hpp"
#include "core/objects/object_world.hpp"
#include "tests/support/level_fixture.hpp"
#include "tests/support/object_harness.hpp"

namespace {

constexpr std::uint8_t kSolid = 0x10;

// Ground enemies and a platform, one per slot: hoppers on the lowest shelf, walkers, droppers,
// a charger-free middle shelf and shooters on the top shelf.
const std::vector<std::uint32_t> kKeys = {
    0x5862E, 0x59B0E, 0x5A9D3, 0x5A2D0, 0x59D5A,           // hop: shelf at row 19
    0x58201, 0x582D1, 0x59431, 0x59B1F, 0x5A179, 0x59BC5,  // walk: shelf at row 15
    0x59E5B,                                               // pops up 32 px: row 15
    0x59763, 0x5A0AA, 0x59BAF, 0x5A773,                    // walk and shoot: row 11
};
constexpr std::array<std::size_t, 3> kShelfRows = {19, 15, 11};
constexpr std::size_t kShelfFirst = 12, kShelfLast = 28;  // columns; x 192..463

std::size_t shelf_of(std::size_t slot) {
  return slot < 5 ? kShelfRows[0] : slot < 12 ? kShelfRows[1] : kShelfRows[2];
}

// A 16 x 3-screen level: the player stands still on the floor at row 24, left of three walled
// shelves that keep the enemies inside the camera's keep window and away from the player.
orv2::test::LevelFixture shelves_level() {
  orv2::test::LevelFixture f;
  f.size(16, 3).floor(24).camera_start(0x140, 0x148).player_start(0x130, 0x164).tile_anim_table_value(0x30);
  for (const std::size_t row : kShelfRows) {
    for (std::size_t col = kShelfFirst; col <= kShelfLast; ++col) f.cell(col, row, kSolid);
    for (std::size_t up = 1; up <= 4; ++up) {
      f.cell(kShelfFirst - 1, row - up, kSolid);
      f.cell(kShelfLast + 1, row - up, kSolid);
    }
  }
  return f;
}

void place_enemies(orv2::objects::ObjectWorld& world) {
  for (std::size_t i = 0; i < orv2::objects::ObjectWorld::kSlots; ++i) {
    const auto x = static_cast<std::uint16_t>(16 * kShelfFirst + 24 + 16 * i);
    const auto y = static_cast<std::uint16_t>(16 * shelf_of(i));
    world.slots[i] = orv2::test::active_object(x, y, static_cast<std::uint8_t>(i));
  }
  world.counts.active_count = 16;
}

// The whole live level frame with sixteen walkers, hoppers, shooters and a pop-up walker
// patrolling their shelves: 600 frames per iteration; "frame" is the time of one frame.
void BM_LevelStep16GroundEnemies(benchmark::State& state) {
  orv2::bench::run_sixteen_objects(state, shelves_level(), kKeys, place_enemies,
                                   "an enemy left its slot, changed kind or reported its key");
}
BENCHMARK(BM_LevelStep16GroundEnemies);

}  // namespace
