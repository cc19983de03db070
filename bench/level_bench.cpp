#include <vector>

#include <benchmark/benchmark.h>

#include "core/level/level_context.hpp"
#include "core/player/cells.hpp"
#include "tests/support/level_fixture.hpp"

namespace {

constexpr int kFrames = 600;

// A level of 16 x 3 screens with a floor across it (row 24, y 0x180), a player running right on
// it, a tile animation and no objects, stepped 600 frames per iteration. "frame" is the time of
// one frame.
void BM_LevelStep600Frames(benchmark::State& state) {
  const orv2::test::LevelFixture fixture = orv2::test::floor_level();
  orv2::joypad::Joypad right;
  right.right = true;
  right.b = true;
  for (auto _ : state) {
    state.PauseTiming();
    orv2::level::LevelContext ctx = fixture.context();
    const std::vector<std::uint8_t> node_table(256, 0);
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) {
      benchmark::DoNotOptimize(ctx.step(right, false, false, false, false, 0, node_table));
    }
    benchmark::DoNotOptimize(ctx.camera.x);
  }
  state.counters["frame"] = benchmark::Counter(
      kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelStep600Frames);

// The same run with a number of changed cells: whole rows near the top of the level, each
// changed to the metatile it already had, so the player's path is the same as with none and
// only the cost of looking cells up differs. "frame" is the time of one frame.
void BM_LevelStepChangedCells(benchmark::State& state) {
  const orv2::test::LevelFixture fixture = orv2::test::floor_level();
  const auto changed = static_cast<std::uint32_t>(state.range(0));
  orv2::joypad::Joypad right;
  right.right = true;
  right.b = true;
  std::uint16_t reached = 0;
  for (auto _ : state) {
    state.PauseTiming();
    orv2::level::LevelContext ctx = fixture.context();
    for (std::uint32_t cell = 0; cell < changed; ++cell) {
      orv2::player::set_override(ctx.player.overrides, cell, ctx.layout_view().cells[cell]);
    }
    const std::vector<std::uint8_t> node_table(256, 0);
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) {
      benchmark::DoNotOptimize(ctx.step(right, false, false, false, false, 0, node_table));
    }
    reached = ctx.player.x;
    if (ctx.player.overrides.size() != changed) {
      state.SkipWithError("the changed cells were not all kept");
    }
  }
  state.counters["player_x"] = reached;
  state.counters["frame"] = benchmark::Counter(
      kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelStepChangedCells)->Arg(0)->Arg(1024);

}  // namespace
