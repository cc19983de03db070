/*
 * Times the colour bundle's round trip and what is built from it: writing a bundle as JSON,
 * reading it back with and without the full check, building the presentation, and fingerprinting
 * an asset folder on disk. The bundle and its JSON are made once, on first use, and shared
 * read-only by the first four benchmarks, so that work stays outside every timed loop. Each
 * benchmark checks its last result after the loop and fails the run when the result is not whole.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "tests/support/asset_kit.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/vivid_image.hpp"
#include "vivid/bundle.hpp"
#include "vivid/fingerprint.hpp"
#include "vivid/presentation.hpp"

namespace {

using orv2::vivid::Bundle;

// A full bundle read from the synthetic colour image, and its JSON text (about 1.4 MB).
struct FullBundle {
  orv2::test::VividImage image = orv2::test::vivid_image();
  Bundle bundle = *Bundle::from_vivid_rom(image.bytes, image.sha256);
  orv2::vivid::Bytes json = *bundle.to_json(image.sha256);
};

const FullBundle& full_bundle() {
  // A function-local static, built on the first call and reused by every later benchmark in the
  // process.
  static const FullBundle made;
  return made;
}

void BM_BundleToJson(benchmark::State& state) {
  const FullBundle& full = full_bundle();
  std::size_t size = 0;
  for (auto _ : state) {
    auto text = full.bundle.to_json(full.image.sha256);
    // Only the last iteration's size is kept; it is compared with the stored JSON below.
    size = text->size();
    benchmark::DoNotOptimize(text->data());
  }
  if (size != full.json.size()) state.SkipWithError("the text differs in size");
  // Throughput is iterations times the text size, e.g. 100 iterations of 1.4 MB report 140 MB.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_BundleToJson)->Unit(benchmark::kMillisecond);

// Reading without the check that follows it (validation and the trial presentation build).
void BM_BundleParseJson(benchmark::State& state) {
  const FullBundle& full = full_bundle();
  bool equal = true;
  for (auto _ : state) {
    auto bundle = orv2::vivid::parse_bundle_json(full.json);
    // Compares bank counts only, so the timed loop carries no whole-bundle comparison.
    equal = bundle && bundle->banks.size() == full.bundle.banks.size();
    benchmark::DoNotOptimize(bundle->banks.size());
  }
  if (!equal) state.SkipWithError("the bundle read back differs");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * full.json.size()));
}
BENCHMARK(BM_BundleParseJson)->Unit(benchmark::kMillisecond);

void BM_BundleFromJson(benchmark::State& state) {
  const FullBundle& full = full_bundle();
  bool equal = true;
  for (auto _ : state) {
    auto bundle = Bundle::from_json(full.json, full.image.sha256);
    // The full equality runs inside the loop, so its cost is part of this benchmark's time.
    equal = bundle && *bundle == full.bundle;
    benchmark::DoNotOptimize(bundle->banks.size());
  }
  if (!equal) state.SkipWithError("the bundle read back differs");
}
BENCHMARK(BM_BundleFromJson)->Unit(benchmark::kMillisecond);

// The whole presentation of the synthetic bundle: validation, every record, the overworld's
// builders on the banks laid out as an image.
void BM_PresentationBuild(benchmark::State& state) {
  const FullBundle& full = full_bundle();
  std::size_t levels = 0;
  std::size_t metasprites = 0;
  for (auto _ : state) {
    auto presentation = orv2::vivid::Presentation::build(full.bundle, full.image.sha256);
    levels = presentation ? (*presentation)->levels.size() : 0;
    metasprites = presentation ? (*presentation)->overworld.metasprites.size() : 0;
    benchmark::DoNotOptimize(presentation);
  }
  if (levels != 32 || metasprites != 188) state.SkipWithError("the presentation did not build whole");
}
BENCHMARK(BM_PresentationBuild)->Unit(benchmark::kMillisecond);

// The fingerprint of the complete synthetic asset folder written to disk.
void BM_FingerprintAssetKit(benchmark::State& state) {
  // The folder is written once, before timing, so each iteration only fingerprints what is on
  // disk.
  orv2::test::TempDir folder;
  if (!orv2::test::write_asset_kit(folder.path())) {
    state.SkipWithError("the asset kit could not be written");
    return;
  }
  std::string digest;
  for (auto _ : state) {
    auto result = orv2::vivid::fingerprint_base_assets(folder.path());
    digest = result ? *result : std::string();
    benchmark::DoNotOptimize(digest.data());
  }
  // A failed call leaves an empty digest, which fails the 64-character check.
  if (digest.size() != 64) state.SkipWithError("no digest");
}
BENCHMARK(BM_FingerprintAssetKit)->Unit(benchmark::kMillisecond);

}  // namespace
