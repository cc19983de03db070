/*
 * Decides whether an image is accepted by matching its length and SHA-1 against an allow-list, and
 * turns a refusal into a message. identify_rom yields one of three results, and
 * unsupported_rom_message gives text only for the two refusals.
 */
#include "extract/rom_identity.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "extract/cartridge_map.hpp"
#include "platform/digest.hpp"

namespace orv2::extract {
namespace {

constexpr std::array<RomIdentity, 1> kShippedAllowList{{
    {.key = "ue-v1.0",
     .title = "Orvan Isle 2",
     .sha1 = "bba408539ecbf8d322324956d859bc86e2a9977b",
     .revision = kSupportedRevision,
     .size = kCartridgeBytes},
}};

}  // namespace

std::span<const RomIdentity> shipped_allow_list() {
  return kShippedAllowList;
}

RomIdentification identify_rom(std::span<const std::uint8_t> image, std::span<const RomIdentity> allow_list) {
  // This is checked before any digest, so an oversized image costs no hashing. The test's
  // 0x80001-byte image gives RomTooLong.
  if (image.size() > kCartridgeBytes) return RomTooLong{};
  std::string sha256 = platform::sha256_hex(image);
  const bool some_row_has_the_size =
      std::ranges::any_of(allow_list, [&](const RomIdentity& row) { return row.size == image.size(); });
  // SHA-1 is computed only when some row could match on length. The first row in list order whose
  // length and SHA-1 both match wins.
  if (some_row_has_the_size) {
    const std::string sha1 = platform::sha1_hex(image);
    for (const RomIdentity& row : allow_list) {
      if (row.size == image.size() && row.sha1 == sha1) return RomKnown{row, std::move(sha256)};
    }
  }
  return RomUnknown{std::move(sha256), image.size()};
}

std::string unsupported_rom_message(const RomIdentification& identification) {
  if (std::holds_alternative<RomTooLong>(identification)) return "ROM is longer than the allow-list";
  if (const auto* unknown = std::get_if<RomUnknown>(&identification)) {
    return fmt::format("Unsupported vanilla ROM ({} bytes, SHA-256 {})", unknown->len, unknown->sha256);
  }
  // Reached only for RomKnown, so the empty string marks an accepted image.
  return {};
}

}  // namespace orv2::extract
