/*
 * Turns SHA-256 digests into lower-case hexadecimal text and checks text for exactly that form.
 */
#include "vivid/digest_text.hpp"

#include <algorithm>

namespace orv2::vivid {

std::string digest_hex(const platform::Sha256Digest& digest) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (const std::uint8_t byte : digest) {
    // The high nibble comes first, so byte 0xA5 becomes "a5".
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
  }
  return out;
}

std::string sha256_hex(std::span<const std::uint8_t> bytes) { return digest_hex(platform::sha256(bytes)); }

bool is_sha256_hex(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace orv2::vivid
