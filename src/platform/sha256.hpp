#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace orv2::platform {

using Sha256Digest = std::array<std::uint8_t, 32>;

// The SHA-256 digest of a byte block, by the system's own cryptography.
Sha256Digest sha256(std::span<const std::uint8_t> bytes);

}  // namespace orv2::platform
