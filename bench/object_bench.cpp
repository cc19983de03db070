#include <algorithm>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/sixteen_objects.hpp"
#include "core/level/level_context.hpp"
#include "core/objects/object_world.hpp"
#include "tests/support/level_fixture.hpp"
#include "tests/support/object_harness.hpp"

namespace {

constexpr int kFrames = 600;

// How many slots are active, reported beside the time to show the load stayed at 16.
double active_slots(const orv2::objects::ObjectWorld& world) {
  return static_cast<double>(orv2::test::active_slots(world));
}

// The object system alone: 16 active objects, 600 frames per iteration. "frame" is the time of
// one object step.
void BM_ObjectWorldStep16Active(benchmark::State& state) {
  orv2::test::ObjectHarness h;
  h.keys(orv2::test::kLastingKeys).layout(4, 2).camera(0x180, 0x100).player_at(0x180, 0x120);
  for (auto _ : state) {
    state.PauseTiming();
    h.world.reset();
    orv2::test::place_sixteen_active(h.world, 0x180, 0x100);
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) h.step();
    benchmark::DoNotOptimize(h.world.slots[15].flags);
  }
  state.counters["active"] = active_slots(h.world);
  state.counters["frame"] = benchmark::Counter(
      kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ObjectWorldStep16Active);

// Pickups, the one-time phase switch and fliers that keep to their strokes, one per slot: every
// key has its routine.
const std::vector<std::uint32_t> kMixedKeys = {
    0x586EB, 0x586EE, 0x5A8D2, 0x586EB,  // flashing pickup, pickup, phase switch
    0x586EB, 0x5B0D5, 0x5ADDD, 0x5AEF4,  // square patrol and pendulums
    0x591F9, 0x59487, 0x5966C, 0x59F5E,  // bobber, pipe plant, shuttle, zigzag flier
    0x586EE, 0x5A8D2, 0x597BD, 0x591F9,  // and a loop flier away from the level's edge
};

// Sixteen objects on a 4 x 4 grid above the camera's centre, out of reach of the player
// standing on the floor below; slot i runs animation i.
void place_mixed(orv2::objects::ObjectWorld& world) {
  constexpr std::uint16_t kCameraX = 0x50, kCameraY = 0x148;  // floor_level's camera
  for (std::size_t i = 0; i < orv2::objects::ObjectWorld::kSlots; ++i) {
    const auto x = static_cast<std::uint16_t>(kCameraX - 72 + 48 * (i % 4));
    const auto y = static_cast<std::uint16_t>(kCameraY - 100 + 24 * (i / 4));
    world.slots[i] = orv2::test::active_object(x, y, static_cast<std::uint8_t>(i));
    world.slots[i].flags = 0x41;
  }
  world.counts.active_count = 16;
}

// The level benchmark's level with 16 active objects around the camera and a player standing
// still on its floor, so that the camera stays put and every object stays inside the keep
// window: the whole live frame, 600 frames per iteration. Every object runs a real behaviour;
// the run fails when one was dropped, changed kind or reported its key, since it would then
// time a lighter frame than its name says.
void BM_LevelStep16Objects(benchmark::State& state) {
  orv2::bench::run_sixteen_objects(state, orv2::test::floor_level(), kMixedKeys, place_mixed,
                                   "an object left its slot, changed kind or reported its key");
}
BENCHMARK(BM_LevelStep16Objects);

}  // namespace
