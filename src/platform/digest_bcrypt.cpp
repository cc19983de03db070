/*
 * On Windows the digests come from the CNG BCrypt functions. The one-shot sha1 and sha256 go
 * through bcrypt_digest, which opens the algorithm provider, creates a hash object, feeds it,
 * finishes it and releases both handles. The streamed Sha256 holds both handles in its State from
 * construction until destruction. Failures are not reported: a provider or hash that cannot be
 * made leaves the digest zero-filled and makes update do nothing.
 */
#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// bcrypt.h needs the types of windows.h first.
#include <bcrypt.h>

#include "platform/digest.hpp"

namespace orv2::platform {
namespace {

// BCryptHashData takes a ULONG length; larger blocks go in pieces.
void hash_in_pieces(BCRYPT_HASH_HANDLE hash, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    // Each call takes at most 0x40000000 bytes (1 GiB), which keeps the count within ULONG; a 3
    // GiB block goes in as three calls.
    const ULONG chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<ULONG>(bytes.size());
    ::BCryptHashData(hash, const_cast<PUCHAR>(bytes.data()), chunk, 0);
    bytes = bytes.subspan(chunk);
  }
}

template <class Digest>
Digest bcrypt_digest(std::span<const std::uint8_t> bytes, LPCWSTR algorithm_id) {
  Digest digest{};
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (!BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&algorithm, algorithm_id, nullptr, 0))) return digest;
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (BCRYPT_SUCCESS(::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) {
    hash_in_pieces(hash, bytes);
    ::BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
    ::BCryptDestroyHash(hash);
  }
  ::BCryptCloseAlgorithmProvider(algorithm, 0);
  return digest;
}

}  // namespace

struct Sha256::State {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
};

Sha256::Sha256() : state_(new State) {
  if (!BCRYPT_SUCCESS(
          ::BCryptOpenAlgorithmProvider(&state_->algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
    // It is set back to null so the destructor, which closes only non-null handles, leaves a
    // provider alone that was never opened.
    state_->algorithm = nullptr;
    return;
  }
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
  if (state_->hash != nullptr) hash_in_pieces(state_->hash, bytes);
}

// The hash handle is not released here; the destructor still destroys it.
Sha256Digest Sha256::finish() {
  Sha256Digest digest{};
  if (state_->hash != nullptr) {
    ::BCryptFinishHash(state_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
  }
  return digest;
}

Sha1Digest sha1(std::span<const std::uint8_t> bytes) {
  return bcrypt_digest<Sha1Digest>(bytes, BCRYPT_SHA1_ALGORITHM);
}

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
  return bcrypt_digest<Sha256Digest>(bytes, BCRYPT_SHA256_ALGORITHM);
}

}  // namespace orv2::platform

#endif
