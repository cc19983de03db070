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
  return static_cast<double>(std::count_if(world.slots.begin(), world.slots.end(), [](const auto& s) {
    return s.state == orv2::objects::kSlotActive;
  }));
}

// Behaviours that keep their objects alive: a flashing pickup, a pickup, the one-time phase
// switch (half-rate afterwards) and an inert object; plus one key without a routine.
const std::vector<std::uint32_t> kKeys = {0x586EB, 0x586EE, 0x5A8D2, 0x58100, 0x12345};

// Sixteen active objects on a 4 x 4 grid around (x, y), out of the player's reach, each with
// its key's animation and a hit box, so every frame runs the contact tests, the hit
// processing, the dispatch and the write-back for all of them.
void place_sixteen(orv2::objects::ObjectWorld& world, std::uint16_t x, std::uint16_t y) {
  for (std::size_t i = 0; i < orv2::objects::ObjectWorld::kSlots; ++i) {
    const auto ox = static_cast<std::uint16_t>(x - 72 + 48 * (i % 4));
    const auto oy = static_cast<std::uint16_t>(y - 100 + 24 * (i / 4));
    world.slots[i] = orv2::test::active_object(ox, oy, static_cast<std::uint8_t>(i % kKeys.size()));
    world.slots[i].flags = 0x41;
  }
  world.counts.active_count = 16;
}

// The object system alone: 16 active objects, 600 frames per iteration. "frame" is the time of
// one object step.
void BM_ObjectWorldStep16Active(benchmark::State& state) {
  orv2::test::ObjectHarness h;
  h.keys(kKeys).layout(4, 2).camera(0x180, 0x100).player_at(0x180, 0x120);
  for (auto _ : state) {
    state.PauseTiming();
    h.world.reset();
    place_sixteen(h.world, 0x180, 0x100);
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
// still: the whole live frame, 600 frames per iteration.
void BM_LevelStep16Objects(benchmark::State& state) {
  const orv2::test::LevelFixture fixture = orv2::test::LevelFixture()
                                               .size(16, 3)
                                               .camera_start(0x50, 0x148)
                                               .player_start(0x40, 0x160)
                                               .tile_anim_table_value(0x30);
  const orv2::joypad::Joypad idle;
  const std::vector<std::uint8_t> node_table(256, 0);
  for (auto _ : state) {
    state.PauseTiming();
    orv2::level::LevelContext ctx = fixture.context();
    ctx.draw->object_tables = orv2::test::harness_tables(kKeys);
    place_sixteen(ctx.objects, ctx.camera.x, ctx.camera.y);
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) {
      benchmark::DoNotOptimize(ctx.step(idle, false, false, false, false, 0, node_table));
    }
    benchmark::DoNotOptimize(ctx.objects.slots[0].flags);
    state.counters["active"] = active_slots(ctx.objects);
  }
  state.counters["frame"] = benchmark::Counter(
      kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelStep16Objects);

}  // namespace
