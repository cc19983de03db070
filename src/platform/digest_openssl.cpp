#ifndef _WIN32

#include <openssl/evp.h>

#include "platform/digest.hpp"

namespace orv2::platform {
namespace {

template <class Digest>
Digest evp_digest(std::span<const std::uint8_t> bytes, const EVP_MD* kind) {
  Digest digest{};
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, kind, nullptr);
  return digest;
}

}  // namespace

Sha1Digest sha1(std::span<const std::uint8_t> bytes) {
  return evp_digest<Sha1Digest>(bytes, EVP_sha1());
}

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
  return evp_digest<Sha256Digest>(bytes, EVP_sha256());
}

}  // namespace orv2::platform

#endif
