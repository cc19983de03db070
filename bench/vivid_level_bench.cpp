#include <cstdint>

#include <benchmark/benchmark.h>

#include "tests/support/vivid_level_fixture.hpp"
#include "vivid/level_frame.hpp"

namespace {

// The colour fixture level with 16 objects (two sprite tiles each), the player, a fireball and a
// bump, one colour picture per iteration with the buffers reused as the game reuses them.
void BM_RenderVividLevelFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const auto style = static_cast<orv2::vivid::HudStyle>(state.range(2));
  const orv2::level::LevelContext level = orv2::test::vivid_fixture_level(16);
  const auto presentation = orv2::test::vivid_fixture_presentation();
  const orv2::render::MotionOffsets motion;
  orv2::vivid::VividLevelBuffers buffers;
  orv2::video::RgbFrame frame;
  const auto draw = [&] {
    return orv2::vivid::render_vivid_level_frame_into(level, *presentation, 0, width, height, motion, false, style,
                                                      buffers, frame);
  };
  if (!draw()) {
    state.SkipWithError("the fixture level does not draw");
    return;
  }
  for (auto _ : state) {
    auto drawn = draw();
    benchmark::DoNotOptimize(drawn);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  // 16 objects of two tiles, the player's four, a fireball and a bump.
  if (level.draw->object_sprites.size() != 16 || buffers.stack.objects.size() != 16 * 2 + 4 + 2) {
    state.SkipWithError("the frame did not draw the fixture's sprites");
  }
  if (frame.width != width || frame.height != height ||
      frame.pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    state.SkipWithError("the frame is not the size the arguments ask for");
  }
}
// width, height, status-bar style (0 Classic, 1 Corner)
BENCHMARK(BM_RenderVividLevelFrame)
    ->Args({160, 144, 0})
    ->Args({672, 288, 0})
    ->Args({672, 288, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
