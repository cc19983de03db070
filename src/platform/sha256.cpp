/*
 * Hashes a whole block by feeding it once to a streaming Sha256.
 */
#include "platform/sha256.hpp"

namespace orv2::platform {

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
  Sha256 digest;
  digest.update(bytes);
  return digest.finish();
}

}  // namespace orv2::platform
