/*
 * Implements Sha256 over Windows CNG. The constructor opens a SHA-256 provider and a hash object,
 * update feeds the hash, finish writes the 32-byte result, and the destructor releases both
 * handles.
 */
#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// bcrypt.h needs the types of windows.h first.
#include <bcrypt.h>

#include "platform/sha256.hpp"

namespace orv2::platform {

// A null handle marks a step that failed to open.
struct Sha256::State {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
};

Sha256::Sha256() : state_(new State) {
  if (!BCRYPT_SUCCESS(
          ::BCryptOpenAlgorithmProvider(&state_->algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
    state_->algorithm = nullptr;
    return;
  }
  // This is reached only with an open provider.
  if (!BCRYPT_SUCCESS(::BCryptCreateHash(state_->algorithm, &state_->hash, nullptr, 0, nullptr, 0, 0))) {
    state_->hash = nullptr;
  }
}

Sha256::~Sha256() {
  if (state_->hash != nullptr) ::BCryptDestroyHash(state_->hash);
  if (state_->algorithm != nullptr) ::BCryptCloseAlgorithmProvider(state_->algorithm, 0);
  delete state_;
}

void Sha256::update(std::span<const std::uint8_t> bytes) {
  // With no hash object, input is dropped and finish returns the zero-filled array.
  if (state_->hash == nullptr) return;
  // BCryptHashData takes a ULONG length; larger blocks go in pieces.
  while (!bytes.empty()) {
    const ULONG chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<ULONG>(bytes.size());
    ::BCryptHashData(state_->hash, const_cast<PUCHAR>(bytes.data()), chunk, 0);
    bytes = bytes.subspan(chunk);
  }
}

Sha256Digest Sha256::finish() {
  Sha256Digest digest{};
  if (state_->hash != nullptr) {
    ::BCryptFinishHash(state_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
  }
  return digest;
}

}  // namespace orv2::platform

#endif
