#pragma once

// Message digests by the system's own cryptography, and their usual text form.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace orv2::platform {

using Sha1Digest = std::array<std::uint8_t, 20>;
using Sha256Digest = std::array<std::uint8_t, 32>;

// A SHA-256 digest fed piece by piece: for inputs that are streamed rather than held whole.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void update(std::span<const std::uint8_t> bytes);
  // The digest of everything fed so far. The object is spent afterwards.
  Sha256Digest finish();

 private:
  struct State;
  State* state_;
};

// The SHA-1 digest of a byte block.
Sha1Digest sha1(std::span<const std::uint8_t> bytes);

// The SHA-256 digest of a byte block.
Sha256Digest sha256(std::span<const std::uint8_t> bytes);

// Two lower-case hexadecimal digits per byte, in order: {0xAB, 0x01} gives "ab01".
std::string lowercase_hex(std::span<const std::uint8_t> bytes);

// The digests as 40 and 64 lower-case hexadecimal digits.
std::string sha1_hex(std::span<const std::uint8_t> bytes);
std::string sha256_hex(std::span<const std::uint8_t> bytes);

}  // namespace orv2::platform
