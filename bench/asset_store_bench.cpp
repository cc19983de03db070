#include <benchmark/benchmark.h>

#include "runtime/asset_store/asset_store.hpp"
#include "runtime/dir_source.hpp"
#include "tests/support/asset_kit.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// The whole load from a complete kit folder on disk, as the program loads at start: every file
// read through the folder source, 32 level file sets, the built-in recipes and scenery.
void BM_LoadAssetsCompleteKit(benchmark::State& state) {
  const orv2::test::TempDir folder;
  if (!orv2::test::write_asset_kit(folder.path())) {
    state.SkipWithError("the kit folder could not be written");
    return;
  }
  const orv2::runtime::DirSource source(folder.path());
  for (auto _ : state) {
    auto store = orv2::asset_store::load_assets(source, nullptr);
    if (!store) {
      state.SkipWithError(store.error().message().c_str());
      return;
    }
    benchmark::DoNotOptimize(store->levels.size());
  }
}
BENCHMARK(BM_LoadAssetsCompleteKit)->Unit(benchmark::kMillisecond);

}  // namespace
