/*
 * Times drawing one level picture into reused buffers. BenchLevel sets up a fixture level context
 * once: it fills the background and object tile bytes with fixed patterns, paints two scenery
 * lines, places the player and 16 object sprites, adds two changed cells and a HUD row, and sets
 * motion offsets when smoothing is asked for. input() turns this into a LevelPictureInput for a
 * given view size. The benchmark draws once untimed to check that the level draws, times repeated
 * draws through the same buffers and frame, and then checks the frame size against the scale.
 */
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/level/level_context.hpp"
#include "runtime/render/level_picture.hpp"
#include "runtime/render/level_view.hpp"
#include "tests/support/level_fixture.hpp"

namespace {

using orv2::render::LevelPictureInput;

// The fixture level (16 x 3 screens) with a patterned background block, scenery along its
// edges, a status bar, the player and 16 objects of two cells each spread over the view.
struct BenchLevel {
  orv2::level::LevelContext context;
  // Written once by write_hud_digits in the constructor and handed to every input() call.
  std::vector<std::uint8_t> hud_row;
  orv2::render::MotionOffsets motion;

  BenchLevel(bool smoothed, int scale)
      : context(orv2::test::LevelFixture()
                    .size(16, 3)
                    .camera_start(0x400, 0x148)
                    .player_start(0x3F0, 0x150)
                    .context()) {
    // Each background byte is i * 37 + (i >> 4) truncated; for example, i = 17 gives 630, stored
    // as 0x76.
    for (std::size_t i = 0; i < context.working_background.size(); ++i) {
      context.working_background[i] = static_cast<std::uint8_t>(i * 37 + (i >> 4));
    }
    for (std::size_t i = 0; i < context.draw->object_tiles.size(); ++i) {
      context.draw->object_tiles[i] = static_cast<std::uint8_t>(i * 11 + (i >> 3));
    }
    std::vector<orv2::scenery::SceneryPaint> paints;
    // Each x from -24 to 279 gets one paint with -2 and value 3 and another with 49 and value 4,
    // giving two long scenery lines.
    for (std::int16_t x = -24; x < 280; ++x) {
      paints.push_back({x, -2, 3});
      paints.push_back({x, 49, 4});
    }
    context.scenery = orv2::scenery::SceneryCanvas::from_paints(paints, 128).value();
    orv2::level::LevelDrawState& draw = *context.draw;
    draw.player_visible = 1;
    draw.player_x = 0x3F0;
    draw.player_y = 0x150;
    draw.player_frame = 0;
    draw.object_sprites.clear();
    for (std::uint8_t i = 0; i < 16; ++i) {
      // Sprite i starts 300 left of and 120 above the camera start and steps 40 and 15 per sprite.
      // For example, i = 15 sits at 0x400 + 300, 0x148 + 105, and the fourth field cycles 0x00,
      // 0x20, 0x40, 0x60.
      draw.object_sprites.push_back({static_cast<std::uint16_t>(0x400 - 300 + 40 * i),
                                     static_cast<std::uint16_t>(0x148 - 120 + 15 * i), 0,
                                     static_cast<std::uint8_t>((i & 3) << 5), i});
    }
    // Two cells get overrides, 20 * 256 + 60 set to 0x10 and 21 * 256 + 64 set to 24, so the
    // picture also reads changed cells.
    context.player.overrides = {{20 * 256 + 60, 0x10}, {21 * 256 + 64, 24}};
    hud_row = orv2::render::write_hud_digits(context.hud, 0x0004'0012'3405ULL);
    motion.scale = static_cast<std::uint64_t>(scale);
    // Without smoothing, the offsets keep their defaults. With it, the camera is offset by (scale,
    // -scale) and the player by (2 * scale, 0).
    if (smoothed) {
      motion.camera = {scale, -scale};
      motion.player = {2 * scale, 0};
    }
  }

  LevelPictureInput input(int width, int height) {
    return orv2::render::level_picture_input(context, width, height, false, &motion, false, hud_row);
  }
};

// One level picture per iteration, buffers reused as the game reuses them.
void BM_RenderLevelFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  // range(2) is the smoothed flag and range(3) the output scale, in the order listed under the
  // registration.
  const int scale = static_cast<int>(state.range(3));
  BenchLevel level(state.range(2) != 0, scale);
  const LevelPictureInput input = level.input(width, height);
  orv2::render::LevelPictureBuffers buffers;
  orv2::video::ShadeFrame frame;
  // An untimed first draw stops the run if the level cannot be drawn at all, so a failing draw is
  // never timed.
  if (!orv2::render::render_level_frame_into(input, buffers, frame)) {
    state.SkipWithError("the bench level does not draw");
    return;
  }
  for (auto _ : state) {
    auto drawn = orv2::render::render_level_frame_into(input, buffers, frame);
    benchmark::DoNotOptimize(drawn);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  // The frame must be scale times the view on each side, for example 640 x 576 for 160 x 144 at
  // scale 4, with exactly width * height pixels.
  if (frame.width != scale * width || frame.height != scale * height ||
      frame.pixels.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
    state.SkipWithError("the frame is not the size the arguments ask for");
  }
}
// width, height, smoothed (camera offset: bordered background), output scale
BENCHMARK(BM_RenderLevelFrame)
    ->Args({160, 144, 0, 1})
    ->Args({160, 144, 1, 1})
    ->Args({672, 288, 0, 1})
    ->Args({672, 288, 1, 1})
    ->Args({160, 144, 0, 4})
    ->Args({160, 144, 1, 4})
    ->Args({672, 288, 1, 4})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
