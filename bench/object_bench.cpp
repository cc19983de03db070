#include <algorithm>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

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

// The level benchmark's level with 16 active objects around the camera and a player standing
// still on its floor, so that the camera stays put and every object stays inside the keep
// window: the whole live frame, 600 frames per iteration. The run fails when any object was
// dropped on the way, since it would then time a lighter frame than its name says.
void BM_LevelStep16Objects(benchmark::State& state) {
  const orv2::test::LevelFixture fixture = orv2::test::floor_level();
  const orv2::joypad::Joypad idle;
  const std::vector<std::uint8_t> node_table(256, 0);
  std::size_t fewest_active = orv2::objects::ObjectWorld::kSlots;
  for (auto _ : state) {
    state.PauseTiming();
    orv2::level::LevelContext ctx = fixture.context();
    ctx.draw->object_tables = orv2::test::harness_tables(orv2::test::kLastingKeys);
    orv2::test::place_sixteen_active(ctx.objects, ctx.camera.x, ctx.camera.y);
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) {
      benchmark::DoNotOptimize(ctx.step(idle, false, false, false, false, 0, node_table));
    }
    benchmark::DoNotOptimize(ctx.objects.slots[0].flags);
    fewest_active = std::min(fewest_active, orv2::test::active_slots(ctx.objects));
  }
  if (fewest_active != orv2::objects::ObjectWorld::kSlots) {
    state.SkipWithError("objects left the keep window: the frames were not all 16-object frames");
  }
  state.counters["active"] = static_cast<double>(fewest_active);
  state.counters["frame"] = benchmark::Counter(
      kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelStep16Objects);

}  // namespace
