#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace orv2::platform {

using Sha256Digest = std::array<std::uint8_t, 32>;

// A SHA-256 digest fed piece by piece, by the system's own cryptography: for inputs that are
// streamed rather than held whole.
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

// The SHA-256 digest of a byte block.
Sha256Digest sha256(std::span<const std::uint8_t> bytes);

}  // namespace orv2::platform
