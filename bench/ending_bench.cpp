/*
 * Times the ending two ways: stepping a fresh EndingScene against a freshly started EndingDisplay
 * until it reaches kFinalStep, and drawing one fixed picture of the waving step. Both read the
 * same fixture asset file. The sequence also needs credit bytes and 240 numbered sprite lists,
 * which are built once outside the timed loop and passed to every step.
 */
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/ending/ending_render.hpp"
#include "core/ending/ending_scene.hpp"
#include "tests/support/ending_fixture.hpp"

namespace {

// The whole ending from its build to the last step: the three video transfers, the sprite
// groups of every frame and the credits.
void BM_EndingSequence(benchmark::State& state) {
  const orv2::ending::AssetFile assets = orv2::test::ending_asset_file();
  const std::vector<orv2::level_docs::SpriteMapping> lists = orv2::test::numbered_sprite_lists(240);
  // The credits are twenty equal bytes followed by 0xFE, built once and passed unchanged to every
  // step.
  std::vector<std::uint8_t> credits(20, 0x41);
  credits.push_back(0xFE);
  int frames = 0;
  for (auto _ : state) {
    orv2::ending::EndingScene scene;
    orv2::ending::EndingDisplay display;
    display.start(assets);
    frames = 0;
    // The 4000-frame cap ends an iteration whose scene never reaches kFinalStep, and the check
    // after the loop then fails the run instead of spinning forever.
    while (scene.current_step != orv2::ending::kFinalStep && frames < 4000) {
      benchmark::DoNotOptimize(scene.step(display, credits, lists));
      ++frames;
    }
    if (scene.current_step != orv2::ending::kFinalStep)
      state.SkipWithError("the ending did not reach its last step");
  }
  // frames keeps the count from the last iteration only, so the counter shows how many steps one
  // whole ending took.
  state.counters["frames"] = frames;
}
BENCHMARK(BM_EndingSequence)->Unit(benchmark::kMicrosecond);

// One 160 x 144 picture in the waving step with 40 sprites, ten on each of four lines.
void BM_RenderEnding(benchmark::State& state) {
  orv2::ending::EndingDisplay display;
  display.start(orv2::test::ending_asset_file());
  for (std::size_t i = 0; i < display.sprites.size(); ++i) {
    // Sprite i gets 40 + 24 * (i / 10), then 8 + 15 * (i % 10), tile i and (i & 7) << 4; for
    // example, i = 13 gives 64, 53, 13 and 0x50.
    display.sprites[i] = {static_cast<std::uint8_t>(40 + 24 * (i / 10)),
                          static_cast<std::uint8_t>(8 + 15 * (i % 10)), static_cast<std::uint8_t>(i),
                          static_cast<std::uint8_t>((i & 7) << 4)};
  }
  display.sprite_count = display.sprites.size();
  orv2::ending::EndingScene scene;
  scene.current_step = 7;
  scene.wave_limit = 139;
  std::size_t pixels = 0;
  for (auto _ : state) {
    const orv2::video::ShadeFrame frame = orv2::ending::render_ending(display, scene, 160, 144, false);
    pixels = frame.pixels.size();
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  if (pixels != 160u * 144u) state.SkipWithError("the ending picture has the wrong size");
}
BENCHMARK(BM_RenderEnding)->Unit(benchmark::kMicrosecond);

}  // namespace
