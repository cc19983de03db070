/*
 * Checks a decoded bundle against the one shape that is supported, in a fixed order, stopping at
 * the first broken rule. The order is: schema and source digest, the fixed lengths of the byte
 * tables, the spawn streams, the exact bank set and bank sizes, then the configuration bytes
 * inside bank 0x24. check runs all of these before a trial presentation build, so a bundle that
 * fails them never reaches that build.
 */
#include <algorithm>

#include <fmt/format.h>

#include "vivid/bundle.hpp"
#include "vivid/presentation_trial.hpp"

namespace orv2::vivid {
namespace {

// One table's required size, reached through a pointer to the Bundle member, so one loop checks
// all seven tables.
struct RequiredLength {
  Bytes Bundle::*field;
  std::string_view name;  // as messages name it
  std::size_t length;
};

// Checked in this order, so the first wrong field in it is the one reported.
constexpr std::array<RequiredLength, 7> kRequiredLengths = {{
    {&Bundle::movement, "movement curves", 968},
    {&Bundle::level_config, "level config", 32},
    {&Bundle::enemy_sets, "enemy sets", 128},
    {&Bundle::tile_sets, "tile sets", 128},
    {&Bundle::extra_pointers, "extra pointers", 8},
    {&Bundle::arena_maps, "arena maps", 14},
    {&Bundle::level_headers, "level headers", 640},
}};

// The colour image's character, friction and autoscroll settings: 64 bytes of 0xFF, then 32 of
// 0x01, at bank 0x24 address 0x7D00. Only this configuration is supported.
constexpr std::uint8_t kConfigBank = 0x24;
constexpr std::uint16_t kConfigAddress = 0x7D00;
constexpr std::size_t kConfigFlagBytes = 64;
constexpr std::size_t kConfigRateBytes = 32;

std::unexpected<VividError> refuse(std::string_view message) {
  return std::unexpected(VividError::invalid_bundle(message));
}

// Records are 3 bytes and one 0xFF ends the stream, so the size is 3n+1. The size test comes
// first, so back() is never reached for an empty stream.
bool well_formed_spawn_stream(const Bytes& stream) { return stream.size() % 3 == 1 && stream.back() == 0xFF; }

}  // namespace

VividResult<void> Bundle::validate(std::string_view supported_sha256) const {
  // The digest is compared as text, so an upper-case spelling of the right digest is also refused.
  if (schema != kBundleSchema || source_sha256 != supported_sha256) {
    return refuse("this Vivid installation came from an older importer or another ROM; re-import it");
  }
  for (const RequiredLength& required : kRequiredLengths) {
    const std::size_t actual = (this->*required.field).size();
    if (actual != required.length) {
      return refuse(fmt::format("{} needs {} bytes, got {}", required.name, required.length, actual));
    }
  }
  if (spawn_streams.size() != kLevelCount)
    return refuse(fmt::format("spawn streams need {} levels", kLevelCount));
  for (std::size_t level = 0; level < spawn_streams.size(); ++level) {
    if (!well_formed_spawn_stream(spawn_streams[level])) {
      return refuse(fmt::format("level {:02X} spawn stream is malformed", level));
    }
  }
  // The bank entries are compared in iteration order with PRESENTATION_BANKS, element by element.
  // A missing, extra or different bank fails, and so does a different count.
  const bool bank_set_matches = std::ranges::equal(
      banks, PRESENTATION_BANKS, [](const auto& entry, std::uint8_t bank) { return entry.first == bank; });
  if (!bank_set_matches) return refuse("bundle must carry exactly the presentation banks");
  for (const auto& [bank, bytes] : banks) {
    if (bytes.size() != kBankSize) return refuse(fmt::format("bank ${:02X} needs {} bytes", bank, kBankSize));
  }
  // Window address 0x7D00 is 0x3D00 into the bank. An error from bank_slice is passed on
  // unchanged.
  auto config = bank_slice(kConfigBank, kConfigAddress, kConfigFlagBytes + kConfigRateBytes);
  if (!config) return std::unexpected(config.error());
  const auto flags = config->first(kConfigFlagBytes);
  // Everything after the 64 flag bytes, which for this 96-byte slice is the 32 rate bytes.
  const auto rates = config->subspan(kConfigFlagBytes);
  if (!std::ranges::all_of(flags, [](std::uint8_t b) { return b == 0xFF; }) ||
      !std::ranges::all_of(rates, [](std::uint8_t b) { return b == 0x01; })) {
    return refuse("unsupported character/friction/autoscroll configuration");
  }
  return {};
}

VividResult<void> Bundle::check(std::string_view supported_sha256) const {
  if (auto valid = validate(supported_sha256); !valid) return valid;
  return trial_presentation_build(*this, supported_sha256);
}

}  // namespace orv2::vivid
