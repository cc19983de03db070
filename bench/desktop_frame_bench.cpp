#include <string>

#include <benchmark/benchmark.h>

#include "desktop/app/game_host.hpp"
#include "desktop/app/session_picture.hpp"
#include "desktop/settings/filter.hpp"
#include "tests/support/object_harness.hpp"
#include "tests/support/session_fixture.hpp"

namespace {

constexpr std::uint8_t kBenchLevel = 3;
constexpr int kFrames = 600;

// One whole headless desktop frame during a level of the asset-folder kit with 16 active
// objects: the game host's tick (session tick, sound chip, 735 stereo samples at 44.1 kHz), the
// session's picture at 160 x 144 and its colouring through the filter into RGBA, 600 frames per
// iteration. "frame" is the time of one frame; "active" and "level" show the load held to the end;
// "samples" the sound rendered in the last frame.
void BM_DesktopFrameLevel16Objects(benchmark::State& state) {
  using namespace orv2;
  desktop::app::GameHost host(session::Session::create(test::load_session_kit()), std::nullopt, false, {}, {}, {});
  desktop::app::SessionPictureBuffers buffers;
  video::ShadeFrame tokens;
  std::vector<std::uint8_t> rgba;
  const desktop::settings::Filter filter = desktop::settings::Filter::vqt(10);
  const desktop::app::TickLevels levels{0.7f, 1.0f, 1.0f};
  double active = 0;
  double in_level = 0;
  std::string picture_error;
  for (auto _ : state) {
    state.PauseTiming();
    session::Session& session = host.session();
    if (!session.begin_level(kBenchLevel, 0)) state.SkipWithError("the kit's level did not start");
    level::LevelContext& level = *session.live_level();
    orv2::test::floor_under_player(level);
    // The harness's lasting behaviours for the objects; the kit's player frames for the picture.
    auto player_mappings = level.draw->object_tables.player_mappings;
    level.draw->object_tables = test::harness_tables(test::kLastingKeys);
    level.draw->object_tables.player_mappings = std::move(player_mappings);
    test::place_sixteen_active(level.objects, level.camera.x, level.camera.y);
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) {
      if (auto ticked = host.tick({}, levels); !ticked) picture_error = ticked.error();
      if (auto composed = desktop::app::compose_session_picture(session, 160, 144, {}, buffers, tokens); !composed) {
        picture_error = composed.error();
      }
      filter.palette(session.assets.cartridge_header).colorize(tokens.pixels, rgba);
      benchmark::DoNotOptimize(rgba.data());
    }
    state.PauseTiming();
    in_level = session.mode() == session::SessionMode::Level ? 1 : 0;
    active = in_level != 0 ? static_cast<double>(test::active_slots(session.live_level()->objects)) : 0;
    state.ResumeTiming();
  }
  if (!picture_error.empty()) state.SkipWithError(picture_error.c_str());
  // A frame that left the level, or lost objects on the way, would time a lighter load.
  if (in_level == 0 || active != 16) state.SkipWithError("the level or its 16 active objects did not last the run");
  state.counters["active"] = active;
  state.counters["level"] = in_level;
  state.counters["samples"] = static_cast<double>(host.samples().size());
  state.counters["rgba"] = static_cast<double>(rgba.size());
  state.counters["frame"] = benchmark::Counter(
      kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DesktopFrameLevel16Objects)->Unit(benchmark::kMillisecond);

}  // namespace
