// The colour presentation's readers on a bundle whose banks and tables arbitrary bytes have
// overwritten: every pointer, list and stream they follow may be broken. No read may leave the
// bundle, and a build either fails with an error or gives the whole presentation. The bundle is
// the tests' synthetic one (whose presentation builds whole) or one of zero banks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "tests/support/vivid_image.hpp"
#include "vivid/bundle.hpp"
#include "vivid/presentation.hpp"

namespace {

using orv2::vivid::Bundle;

// A valid bundle of zero banks: the supported configuration bytes, well-formed empty spawn streams.
Bundle base_bundle() {
  Bundle bundle;
  bundle.schema = orv2::vivid::kBundleSchema;
  bundle.source_sha256 = std::string(orv2::vivid::SUPPORTED_VIVID_SHA256);
  bundle.level_config.assign(32, 0);
  bundle.enemy_sets.assign(128, 0);
  bundle.tile_sets.assign(128, 0);
  bundle.extra_pointers.assign(8, 0);
  bundle.arena_maps.assign(14, 0);
  bundle.level_headers.assign(640, 0);
  bundle.movement.assign(968, 0);
  bundle.spawn_streams.assign(orv2::vivid::kLevelCount, orv2::vivid::Bytes{0xFF});
  for (const std::uint8_t bank : orv2::vivid::PRESENTATION_BANKS) bundle.banks[bank].assign(orv2::vivid::kBankSize, 0);
  auto& config = bundle.banks.at(0x24);
  std::fill_n(config.begin() + 0x3D00, 64, std::uint8_t{0xFF});
  std::fill_n(config.begin() + 0x3D40, 32, std::uint8_t{0x01});
  return bundle;
}

}  // namespace

// Byte 0 picks the bundle (bit 0 set: the synthetic one); then a list of pokes: a target byte
// (0..41 a bank of the list, 42.. a table), a 16-bit little-endian offset, a length byte, then that
// many bytes (cut at the target's end).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const Bundle zero = base_bundle();
  static const orv2::test::VividBundle& synthetic = orv2::test::vivid_bundle();
  const bool from_synthetic = (data[0] & 1) != 0;
  Bundle bundle = from_synthetic ? synthetic.bundle : zero;
  std::span<const std::uint8_t> input(data + 1, size - 1);
  while (input.size() >= 4) {
    const std::size_t target = input[0];
    const std::size_t offset = input[1] | (input[2] << 8);
    const std::size_t length = std::min<std::size_t>(input[3], input.size() - 4);
    const auto bytes = input.subspan(4, length);
    input = input.subspan(4 + length);
    orv2::vivid::Bytes* field = nullptr;
    if (target < orv2::vivid::PRESENTATION_BANKS.size()) {
      field = &bundle.banks.at(orv2::vivid::PRESENTATION_BANKS[target]);
    } else {
      orv2::vivid::Bytes* tables[] = {&bundle.level_config,   &bundle.enemy_sets, &bundle.tile_sets,
                                      &bundle.extra_pointers, &bundle.arena_maps, &bundle.level_headers,
                                      &bundle.spawn_streams[target % 32]};
      field = tables[target % 7];
    }
    for (std::size_t i = 0; i < bytes.size() && offset + i < field->size(); ++i) (*field)[offset + i] = bytes[i];
  }
  const auto presentation = from_synthetic ? orv2::vivid::Presentation::build(bundle, synthetic.image.sha256)
                                           : orv2::vivid::Presentation::build(bundle);
  if (presentation && (*presentation)->levels.size() != 32) std::abort();
  return 0;
}
