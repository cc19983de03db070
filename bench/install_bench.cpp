#include <filesystem>
#include <optional>

#include <benchmark/benchmark.h>

#include "desktop/install/vanilla_install.hpp"
#include "extract/backup_dirs.hpp"
#include "tests/support/cartridge_builder.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// A whole install of the synthetic cartridge over a previous installation, as a re-import does:
// identification, the import into the staging folder, "source.vq" and the manifest, the
// verifying load of every level, and the swap. The backup it returns is removed untimed, as the
// caller removes it after saving the settings.
void BM_InstallSyntheticCartridge(benchmark::State& state) {
  const orv2::test::SyntheticCartridge cartridge = orv2::test::CartridgeBuilder().build();
  const orv2::test::TempDir root;
  const auto dest = root.path() / "cache" / "vanilla";
  orv2::desktop::install::InstallOptions options;
  options.allow_list = cartridge.allow_list;
  if (!orv2::desktop::install::import_vanilla_rom(dest, cartridge.image, options)) {
    state.SkipWithError("the first install failed");
    return;
  }
  for (auto _ : state) {
    const auto backup = orv2::desktop::install::import_vanilla_rom(dest, cartridge.image, options);
    if (!backup) {
      state.SkipWithError(backup.error().c_str());
      return;
    }
    state.PauseTiming();
    const bool swapped = *backup && std::filesystem::exists(**backup / "manifest.json") &&
                         std::filesystem::exists(dest / "manifest.json") &&
                         !std::filesystem::exists(orv2::desktop::install::staging_dir_for(dest));
    orv2::extract::remove_backup_dir(*backup);
    state.ResumeTiming();
    if (!swapped) {
      state.SkipWithError("the install did not swap the new folder in over a backup");
      return;
    }
  }
}
BENCHMARK(BM_InstallSyntheticCartridge)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
