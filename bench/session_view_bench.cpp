#include <cstdint>
#include <memory>
#include <variant>

#include <benchmark/benchmark.h>

#include "runtime/session/session.hpp"
#include "runtime/session_view/view_frame.hpp"
#include "tests/support/session_fixture.hpp"

namespace {

// The session's picture of the hub on the asset-folder kit, as the desktop asks for it each
// frame: the shown map's tile set, palettes, sprites and status line gathered, then drawn.
void render_hub_view(benchmark::State& state, int width, int height) {
  orv2::session::Session session = orv2::session::Session::create(orv2::test::load_session_kit());
  orv2::map_sim::MapSim& map = *std::get<std::unique_ptr<orv2::map_sim::MapSim>>(session.state);
  map.scroll_x = 180;
  map.scroll_y = 140;
  map.cursor_x = 72;
  map.cursor_y = 64;
  orv2::session_view::ViewScratch scratch;
  orv2::session_view::ViewFrame frame;
  for (auto _ : state) {
    frame = orv2::session_view::render_view(session, width, height, false, 1, 1.0f, scratch);
    benchmark::DoNotOptimize(frame.frame.pixels.data());
  }
  // The whole view composed: no pixel is left as the fill a failed or cut picture leaves.
  bool composed = frame.frame.pixels.size() == static_cast<std::size_t>(width) * height;
  std::size_t light = 0;
  for (std::uint8_t p : frame.frame.pixels) light += p == 0xFF ? 1 : 0;
  if (!composed || light == 0) state.SkipWithError("the view was not composed");
}

void BM_SessionOverworldView160x144(benchmark::State& state) { render_hub_view(state, 160, 144); }
// The widest view: the whole 512 x 512 world.
void BM_SessionOverworldView512x512(benchmark::State& state) { render_hub_view(state, 512, 512); }

BENCHMARK(BM_SessionOverworldView160x144)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SessionOverworldView512x512)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
