#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "runtime/render/map_screen.hpp"
#include "tests/support/map_screen_fixture.hpp"

namespace {

// The overworld picture, composed and rendered into buffers kept from frame to frame: the
// fixture's map scrolled, the marker, six map objects and the status line.
void render_overworld(benchmark::State& state, int width, int height, bool with_layers) {
  const orv2::test::MapScreenFixture f = orv2::test::map_screen_fixture();
  std::vector<std::uint32_t> objects;
  for (std::uint32_t i = 0; i < 6; ++i) objects.push_back((i * 24 + 20) << 8 | (i * 16 + 30) << 16 | (i % 4 + 1) << 24);
  const std::vector<orv2::video::OamEntry> sprites = orv2::render::map_object_sprites(objects, 16, 8);
  std::vector<orv2::video::OamEntry> status(orv2::render::kStatusSprites, {0x98, 0x60, 0x70, 0});
  orv2::render::MapFrameInput in = f.input(0, width, height);
  in.scroll_x = 16;
  in.scroll_y = 8;
  in.marker_x = 64;
  in.marker_y = 60;
  in.marker_state = 0x00;
  in.screen_sprites = sprites;
  in.status_sprites = status;
  orv2::render::MapLayers layers;
  orv2::render::MapPictureScratch scratch;
  orv2::video::ShadeFrame frame;
  for (auto _ : state) {
    if (with_layers) {
      orv2::render::compose_frame_into(in, layers);
      orv2::render::render_map_layers_into(layers, f.tiles, f.tiles.size(), 0xE4, 0xD0, 0x39, width, height, false,
                                           frame, scratch);
    } else {
      orv2::render::render_overworld_picture_into(in, f.tiles, 0xE4, 0xD0, 0x39, false, frame, scratch);
    }
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  // Every sprite drawn: the marker's ring shows at its place, the status line in the corner.
  const std::size_t marker = static_cast<std::size_t>(60 - 16 + 3) * width + (64 - 8 + 3);
  if (frame.pixels.size() != static_cast<std::size_t>(width) * height || frame.pixels[marker] == 0xFF) {
    state.SkipWithError("the picture was not composed");
  }
}

// The picture straight from the map, as the shade views draw it.
void BM_OverworldPicture160x144(benchmark::State& state) { render_overworld(state, 160, 144, false); }
// The widest overworld view: the whole 512 x 512 world.
void BM_OverworldPicture512x512(benchmark::State& state) { render_overworld(state, 512, 512, false); }
// Through the per-pixel layers, as the colour edition reads them.
void BM_OverworldLayers160x144(benchmark::State& state) { render_overworld(state, 160, 144, true); }
void BM_OverworldLayers512x512(benchmark::State& state) { render_overworld(state, 512, 512, true); }

BENCHMARK(BM_OverworldPicture160x144)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OverworldPicture512x512)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OverworldLayers160x144)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OverworldLayers512x512)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
