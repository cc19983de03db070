#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/sixteen_objects.hpp"
#include "core/objects/object_world.hpp"
#include "tests/support/level_fixture.hpp"
#include "tests/support/object_harness.hpp"

namespace {

// Platforms on fixed paths, pacers and swings, one per slot.
const std::vector<std::uint32_t> kKeys = {
    0x58BCB, 0x58C41, 0x58C52, 0x58CE0,  // up and down, side to side, the diagonal
    0x58D34, 0x58E7E, 0x59270, 0x595FE,  // the other diagonal, square loop, sawtooth, vertical shuttle
    0x5A236, 0x5A355, 0x5AD4D, 0x5A30E,  // conveyor, circling object, shuttle platform, pacer
    0x5A721, 0x5A992, 0x5B241, 0x5B28C,  // bobbing pacer, vertical pacer, the eased swings
};

// A 16 x 3-screen level with a floor at row 24; the player stands still on it, well below the
// objects, which travel in a 4 x 4 grid inside the camera's keep window.
orv2::test::LevelFixture open_sky_level() {
  orv2::test::LevelFixture f;
  f.size(16, 3).floor(24).camera_start(0x140, 0x148).player_start(0x130, 0x164).tile_anim_table_value(0x30);
  return f;
}

void place_platforms(orv2::objects::ObjectWorld& world) {
  for (std::size_t i = 0; i < orv2::objects::ObjectWorld::kSlots; ++i) {
    const auto x = static_cast<std::uint16_t>(0xF0 + 32 * (i % 4));
    const auto y = static_cast<std::uint16_t>(0xD0 + 16 * (i / 4));
    world.slots[i] = orv2::test::active_object(x, y, static_cast<std::uint8_t>(i));
  }
  world.counts.active_count = 16;
}

// The whole live level frame with sixteen platforms, pacers and swings on their paths: 600
// frames per iteration; "frame" is the time of one frame.
void BM_LevelStep16Platforms(benchmark::State& state) {
  orv2::bench::run_sixteen_objects(state, open_sky_level(), kKeys, place_platforms,
                                   "a platform left its slot, changed kind or reported its key");
}
BENCHMARK(BM_LevelStep16Platforms);

}  // namespace
