#ifndef _WIN32

#include <openssl/evp.h>

#include "platform/sha256.hpp"

namespace orv2::platform {

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
  Sha256Digest digest{};
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
  return digest;
}

}  // namespace orv2::platform

#endif
