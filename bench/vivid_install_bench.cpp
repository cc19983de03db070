#include <filesystem>
#include <string>
#include <variant>

#include <benchmark/benchmark.h>

#include "desktop/install/cache_dirs.hpp"
#include "desktop/install/vivid_jobs.hpp"
#include "extract/import_run.hpp"
#include "tests/support/cartridge_builder.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/vivid_image.hpp"

namespace {

namespace install = orv2::desktop::install;
namespace jobs = orv2::desktop::jobs;

// A whole colour install as the job runs it, into an empty cache each time: the fingerprint of an
// imported base folder, the colour image's read, the bundle's extraction and JSON, the publication
// with its read-back, and the presentation built for the window.
void BM_VividInstallSyntheticImage(benchmark::State& state) {
  const orv2::test::SyntheticCartridge cartridge = orv2::test::CartridgeBuilder().build();
  const auto& image = orv2::test::vivid_bundle().image;
  const orv2::test::TempDir dir;
  const auto base = dir / "base";
  if (!orv2::extract::run_import(
          cartridge.image, base, [](std::string_view) {}, cartridge.allow_list)) {
    state.SkipWithError("the synthetic cartridge did not import");
    return;
  }
  dir.write("base/source.vq", cartridge.image);
  const auto chosen = dir.write("colour.bin", image.bytes);
  const auto local = dir / "local";
  const auto cache_root = install::user_cache_dir(local) / "vivid";
  const install::VividSupport support{image.sha256, cartridge.allow_list};

  for (auto _ : state) {
    auto [sender, receiver] = jobs::make_job_channel();
    install::vivid_install_job({base, chosen, {}, sender, local, support});
    state.PauseTiming();
    const auto messages = receiver.drain();
    const auto* finished =
        messages.empty() ? nullptr : std::get_if<jobs::JobMessage::VividFinished>(&messages.back().value);
    if (finished == nullptr || !finished->result || !finished->result->presentation ||
        !std::filesystem::is_directory(cache_root / finished->result->key.identity())) {
      state.SkipWithError(finished && !finished->result ? finished->result.error().c_str()
                                                        : "no installed entry");
      return;
    }
    std::filesystem::remove_all(cache_root);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_VividInstallSyntheticImage)->Unit(benchmark::kMillisecond);

}  // namespace
