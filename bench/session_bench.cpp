#include <benchmark/benchmark.h>

#include "runtime/session/session.hpp"
#include "tests/support/object_harness.hpp"
#include "tests/support/session_fixture.hpp"

namespace {

constexpr int kTicks = 600;
constexpr std::uint8_t kBenchLevel = 3;

// Session::tick during a level of the asset-folder kit: the player standing on a floor, 16
// active objects around the camera, the sound driver playing the level's music, 600 ticks per
// iteration. "tick" is the time of one Session::tick; "active" and "level" show the load held
// to the end (16 active objects, still in the level).
void BM_SessionTickLevel16Objects(benchmark::State& state) {
  orv2::test::SessionDriver driver;
  orv2::session::Session& session = driver.session;
  const orv2::session::TickInput idle{};
  double active = 0;
  double in_level = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!session.begin_level(kBenchLevel, 0)) state.SkipWithError("the kit's level did not start");
    orv2::level::LevelContext& level = *session.live_level();
    orv2::test::floor_under_player(level);
    level.draw->object_tables = orv2::test::harness_tables(orv2::test::kLastingKeys);
    orv2::test::place_sixteen_active(level.objects, level.camera.x, level.camera.y);
    state.ResumeTiming();
    for (int tick = 0; tick < kTicks; ++tick) benchmark::DoNotOptimize(session.tick(idle));
    state.PauseTiming();
    in_level = session.mode() == orv2::session::SessionMode::Level ? 1 : 0;
    active = in_level != 0 ? static_cast<double>(orv2::test::active_slots(session.live_level()->objects)) : 0;
    state.ResumeTiming();
  }
  state.counters["active"] = active;
  state.counters["level"] = in_level;
  state.counters["tick"] = benchmark::Counter(
      kTicks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SessionTickLevel16Objects);

}  // namespace
