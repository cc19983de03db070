#pragma once

// Which cartridge image the importer accepts: the allow-list and the identification of a byte
// string against it. Every caller takes the allow-list as a parameter whose default is the
// shipped list; tests pass the row of their own synthetic image.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace orv2::extract {

// One accepted image. It is recognised by its length and its published SHA-1; its SHA-256 is
// computed from the image and recorded wherever the image's identity is kept.
struct RomIdentity {
  std::string_view key;       // the row's key, recorded as the installed revision
  std::string_view title;     // the game's title
  std::string_view sha1;      // 40 lower-case hexadecimal digits
  std::string_view revision;  // the cartridge revision whose offset tables the importer holds
  std::size_t size = 0;       // the accepted length in bytes

  bool operator==(const RomIdentity&) const = default;
};

// The one revision the importer has offset tables for.
inline constexpr std::string_view kSupportedRevision = "ue-v1.0";

// The shipped allow-list: exactly one row.
std::span<const RomIdentity> shipped_allow_list();

// More than 0x80000 bytes: never accepted, and no digest is computed.
struct RomTooLong {
  bool operator==(const RomTooLong&) const = default;
};

// An allow-listed image, with the SHA-256 to record for it.
struct RomKnown {
  RomIdentity row;     // the matching allow-list row
  std::string sha256;  // the image's digest, 64 lower-case hexadecimal digits

  bool operator==(const RomKnown&) const = default;
};

// Not accepted.
struct RomUnknown {
  std::string sha256;   // the image's digest, 64 lower-case hexadecimal digits
  std::size_t len = 0;  // the image's length

  bool operator==(const RomUnknown&) const = default;
};

using RomIdentification = std::variant<RomTooLong, RomKnown, RomUnknown>;

// Known when some row has the image's length and SHA-1; writes nothing.
RomIdentification identify_rom(std::span<const std::uint8_t> image,
                               std::span<const RomIdentity> allow_list = shipped_allow_list());

// The message for an image that is not accepted: "ROM is longer than the allow-list", or
// "Unsupported vanilla ROM ({} bytes, SHA-256 {})". Empty for a known image.
std::string unsupported_rom_message(const RomIdentification& identification);

}  // namespace orv2::extract
