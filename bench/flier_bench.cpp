#include <array>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/sixteen_objects.hpp"
#include "core/objects/object_world.hpp"
#include "tests/support/level_fixture.hpp"
#include "tests/support/object_harness.hpp"

namespace {

// Fliers, bobbers and plants that keep to their stroke, one per slot.
const std::vector<std::uint32_t> kKeys = {
    0x597BD, 0x597BD, 0x5ADDD, 0x5AEF4,  // loop fliers and pendulums
    0x5B0D5, 0x5B0D5, 0x591F9, 0x591F9,  // square patrols and vertical bobbers
    0x59487, 0x59487, 0x5966C, 0x5966C,  // pipe plants and shuttles
    0x59F5E, 0x59F5E, 0x58541, 0x5AFD7,  // zigzag fliers, the firing plant, the double hopper
};

// A 16 x 3-screen level with a floor at row 24; the player stands still on it, below the
// objects, which fly in a 4 x 4 grid well inside the camera's keep window.
orv2::test::LevelFixture open_sky_level() {
  orv2::test::LevelFixture f;
  f.size(16, 3).floor(24).camera_start(0x140, 0x148).player_start(0x130, 0x164).tile_anim_table_value(0x30);
  return f;
}

void place_fliers(orv2::objects::ObjectWorld& world) {
  for (std::size_t i = 0; i < orv2::objects::ObjectWorld::kSlots; ++i) {
    const auto x = static_cast<std::uint16_t>(0xF0 + 32 * (i % 4));
    const auto y = static_cast<std::uint16_t>(0xD8 + 22 * (i / 4));
    world.slots[i] = orv2::test::active_object(x, y, static_cast<std::uint8_t>(i));
  }
  world.counts.active_count = 16;
}

// The whole live level frame with sixteen fliers, bobbers and plants on their curves: 600
// frames per iteration; "frame" is the time of one frame.
void BM_LevelStep16Fliers(benchmark::State& state) {
  orv2::bench::run_sixteen_objects(state, open_sky_level(), kKeys, place_fliers,
                                   "a flier left its slot, changed kind or reported its key");
}
BENCHMARK(BM_LevelStep16Fliers);

}  // namespace
