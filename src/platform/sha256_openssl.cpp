/*
 * Implements Sha256 over one OpenSSL EVP digest context. The constructor creates it and sets it up
 * for SHA-256, update feeds it, finish finalises it, and the destructor frees it.
 */
#ifndef _WIN32

#include <openssl/evp.h>

#include "platform/sha256.hpp"

namespace orv2::platform {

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
  // SHA-256 always yields 32 bytes, so the written length is not checked.
  EVP_DigestFinal_ex(state_->context, digest.data(), &length);
  return digest;
}

}  // namespace orv2::platform

#endif
