#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/level/level_context.hpp"
#include "tests/support/level_fixture.hpp"

namespace {

constexpr int kFrames = 600;
constexpr std::size_t kFloorRow = 40;  // level y 0x280..0x28F

// 16 x 3 screens: a floor across the level, and every other screen a ledge to jump over, a
// row of coins and a brick overhead, so the run lands, collects and bumps on the way.
orv2::test::LevelFixture running_course() {
  orv2::test::LevelFixture f;
  f.size(16, 3).camera_start(0x50, 0x248).player_start(0x40, 0x264).tile_anim_table_value(0x30);
  for (std::size_t c = 0; c < 256; ++c) f.cell(c, kFloorRow, 0x10);
  for (std::size_t screen = 1; screen < 16; screen += 2) {
    const std::size_t c = screen * 16;
    f.cell(c + 4, kFloorRow - 1, 0x10);
    for (std::size_t i = 0; i < 4; ++i) f.cell(c + 8 + i, kFloorRow - 3, 0x48);
    f.cell(c + 12, kFloorRow - 5, 0x00);
    f.cell(c + 13, kFloorRow - 4, 0x40);
  }
  return f;
}

// Right and B held all the way; A pressed every 48 frames and held for 24.
std::vector<orv2::test::JoypadFrame> run_and_jump_script() {
  std::vector<orv2::test::JoypadFrame> script(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    auto& f = script[static_cast<std::size_t>(i)];
    f.held.right = true;
    f.held.b = true;
    f.held.a = (i % 48) < 24;
    f.a = (i % 48) == 0;
  }
  return script;
}

// The whole level frame with the player running and jumping across the course; "frame" is the
// time of one frame.
void BM_LevelStepPlayerRunsAndJumps600Frames(benchmark::State& state) {
  const orv2::test::LevelFixture fixture = running_course();
  const auto script = run_and_jump_script();
  const std::vector<std::uint8_t> node_table(256, 0);
  for (auto _ : state) {
    state.PauseTiming();
    orv2::level::LevelContext ctx = fixture.context();
    state.ResumeTiming();
    for (const auto& f : script) {
      benchmark::DoNotOptimize(ctx.step(f.held, f.a, f.b, false, false, 0, node_table));
    }
    benchmark::DoNotOptimize(ctx.player.x);
  }
  state.counters["frame"] = benchmark::Counter(
      kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelStepPlayerRunsAndJumps600Frames);

// The player's physics, pose and effects alone on the same course.
void BM_PlayerStepRunsAndJumps600Frames(benchmark::State& state) {
  const orv2::level::LevelContext start = running_course().context();
  const auto script = run_and_jump_script();
  const orv2::level_docs::LayoutView layout = start.layout_view();
  for (auto _ : state) {
    state.PauseTiming();
    orv2::player::PlayerSim p = start.player;
    state.ResumeTiming();
    for (const auto& f : script) {
      p.camera_x = static_cast<std::uint16_t>(p.x - 0x10);
      p.sub_frame = (p.sub_frame + 1) & 7;
      const auto input = orv2::joypad::FrameInput::from(f.held, f.a, f.b, false, false);
      p.step(input, f.a, f.b, layout);
      p.bump_1.flag = 0;
      p.collect_coin(false);
      benchmark::DoNotOptimize(p.pose(p.animation_counter));
      p.step_effects();
    }
    benchmark::DoNotOptimize(p.x);
  }
  state.counters["frame"] = benchmark::Counter(
      kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayerStepRunsAndJumps600Frames);

}  // namespace
