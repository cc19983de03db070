#pragma once

// The loop of the object benchmarks: a level fixture whose sixteen slots are filled with active
// objects, run for a fixed number of live level frames per iteration.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/level/level_context.hpp"
#include "core/objects/object_world.hpp"
#include "tests/support/level_fixture.hpp"
#include "tests/support/object_harness.hpp"

namespace orv2::bench {

inline constexpr int kObjectBenchFrames = 600;

// All sixteen still active and still the kind they started as (slot i runs animation i), and
// no behaviour reported its key.
inline bool all_sixteen_on_duty(const objects::ObjectWorld& world) {
  for (std::size_t i = 0; i < objects::ObjectWorld::kSlots; ++i) {
    const auto& s = world.slots[i];
    if (s.state != objects::kSlotActive || s.anim != i) return false;
  }
  return world.unported_keys.empty();
}

// Times kObjectBenchFrames frames of the fixture's level with animation i running keys[i];
// `place` fills the slots before each iteration (untimed). The benchmark fails with `error`
// when an object did not stay on duty; the "frame" counter is the time of one frame.
inline void run_sixteen_objects(benchmark::State& state, const test::LevelFixture& fixture,
                                const std::vector<std::uint32_t>& keys, void (*place)(objects::ObjectWorld&),
                                const char* error) {
  const joypad::Joypad idle;
  const std::vector<std::uint8_t> node_table(256, 0);
  for (auto _ : state) {
    state.PauseTiming();
    level::LevelContext ctx = fixture.context();
    ctx.draw->object_tables = test::harness_tables(keys);
    place(ctx.objects);
    state.ResumeTiming();
    for (int frame = 0; frame < kObjectBenchFrames; ++frame) {
      benchmark::DoNotOptimize(ctx.step(idle, false, false, false, false, 0, node_table));
    }
    state.PauseTiming();
    if (!all_sixteen_on_duty(ctx.objects)) {
      state.SkipWithError(error);
      break;
    }
    state.ResumeTiming();
  }
  state.counters["frame"] = benchmark::Counter(
      kObjectBenchFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace orv2::bench
