#include <filesystem>

#include <benchmark/benchmark.h>

#include "extract/import_run.hpp"
#include "tests/support/cartridge_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// A whole import of the synthetic cartridge into a fresh folder each time: identification, every
// extraction step with its file writes, and the final removal of the preview pictures.
void BM_ImportSyntheticCartridge(benchmark::State& state) {
  const orv2::test::SyntheticCartridge cartridge = orv2::test::CartridgeBuilder().build();
  const orv2::test::TempDir folder;
  const orv2::extract::LineSink quiet = [](std::string_view) {};
  int run = 0;
  for (auto _ : state) {
    const auto output = folder.path() / std::to_string(run++);
    const auto result = orv2::extract::run_import(cartridge.image, output, quiet, cartridge.allow_list);
    if (!result) {
      state.SkipWithError(result.error().c_str());
      return;
    }
    state.PauseTiming();
    // The levels index is the last file a complete run writes.
    const bool complete = std::filesystem::exists(output / "levels" / "index.json");
    std::filesystem::remove_all(output);
    state.ResumeTiming();
    if (!complete) {
      state.SkipWithError("the import left no levels index");
      return;
    }
  }
}
BENCHMARK(BM_ImportSyntheticCartridge)->Unit(benchmark::kMillisecond);

}  // namespace
