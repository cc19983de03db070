/*
 * The hex text forms of both digests, built on sha1 and sha256. Each byte gives its high nibble
 * first, so 0x0F becomes "0f" and its leading zero is kept.
 */
#include "platform/digest.hpp"

namespace orv2::platform {

std::string lowercase_hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

std::string sha1_hex(std::span<const std::uint8_t> bytes) {
  return lowercase_hex(sha1(bytes));
}

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
  return lowercase_hex(sha256(bytes));
}

}  // namespace orv2::platform
