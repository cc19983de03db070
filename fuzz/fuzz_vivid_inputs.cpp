// The colour edition's outside inputs: arbitrary bytes as an IPS patch against a small image, as
// "bundle.json" and as a cache entry's "manifest.json". None may read out of bounds; a patched image
// never passes 1 MiB; a manifest that reads is written back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "vivid/bundle.hpp"
#include "vivid/cache_manifest.hpp"
#include "vivid/ips.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  static const std::vector<std::uint8_t> original(0x800, 0x5A);
  if (const auto patched = orv2::vivid::apply_ips(original, input); patched && patched->size() > 0x100000) {
    std::abort();
  }
  const auto bundle = orv2::vivid::Bundle::from_json(input);
  if (bundle && !bundle->validate()) std::abort();
  if (const auto manifest = orv2::vivid::CacheManifest::from_json(input)) {
    const std::string text = manifest->to_json();
    const auto again = orv2::vivid::CacheManifest::from_json(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!again || *again != *manifest) std::abort();
  }
  return 0;
}
