// The colour edition's outside inputs: arbitrary bytes as an IPS patch against a small image, and
// as "bundle.json". Neither may read out of bounds; a patched image never passes 1 MiB.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "vivid/bundle.hpp"
#include "vivid/ips.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  static const std::vector<std::uint8_t> original(0x800, 0x5A);
  if (const auto patched = orv2::vivid::apply_ips(original, input); patched && patched->size() > 0x100000) {
    std::abort();
  }
  const auto bundle = orv2::vivid::Bundle::from_json(input);
  if (bundle && !bundle->validate()) std::abort();
  return 0;
}
