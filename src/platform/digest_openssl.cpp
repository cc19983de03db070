/*
 * Outside Windows the digests come from OpenSSL's EVP interface: EVP_Digest for a whole block. For
 * Sha256, an EVP_MD_CTX is created and set to SHA-256 in the constructor, fed by update, finalised
 * by finish and freed in the destructor. The digest arrays start zero-filled, and the length that
 * EVP reports is not used.
 */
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

struct Sha256::State {
  EVP_MD_CTX* context = nullptr;
};

Sha256::Sha256() : state_(new State{EVP_MD_CTX_new()}) {
  EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr);
}

Sha256::~Sha256() {
  EVP_MD_CTX_free(state_->context);
  delete state_;
}

void Sha256::update(std::span<const std::uint8_t> bytes) {
  EVP_DigestUpdate(state_->context, bytes.data(), bytes.size());
}

Sha256Digest Sha256::finish() {
  Sha256Digest digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(state_->context, digest.data(), &length);
  return digest;
}

Sha1Digest sha1(std::span<const std::uint8_t> bytes) {
  return evp_digest<Sha1Digest>(bytes, EVP_sha1());
}

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
  return evp_digest<Sha256Digest>(bytes, EVP_sha256());
}

}  // namespace orv2::platform

#endif
