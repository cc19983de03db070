#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <bcrypt.h>
#include <windows.h>

#include "platform/digest.hpp"

namespace orv2::platform {
namespace {

// BCryptHash takes a ULONG length; larger blocks go through a hash object in pieces.
template <class Digest>
Digest bcrypt_digest(std::span<const std::uint8_t> bytes, LPCWSTR algorithm_id) {
  Digest digest{};
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (!BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&algorithm, algorithm_id, nullptr, 0))) return digest;
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (BCRYPT_SUCCESS(::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) {
    while (!bytes.empty()) {
      const ULONG chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<ULONG>(bytes.size());
      ::BCryptHashData(hash, const_cast<PUCHAR>(bytes.data()), chunk, 0);
      bytes = bytes.subspan(chunk);
    }
    ::BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
    ::BCryptDestroyHash(hash);
  }
  ::BCryptCloseAlgorithmProvider(algorithm, 0);
  return digest;
}

}  // namespace

Sha1Digest sha1(std::span<const std::uint8_t> bytes) {
  return bcrypt_digest<Sha1Digest>(bytes, BCRYPT_SHA1_ALGORITHM);
}

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
  return bcrypt_digest<Sha256Digest>(bytes, BCRYPT_SHA256_ALGORITHM);
}

}  // namespace orv2::platform

#endif
