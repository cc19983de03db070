#pragma once

// SHA-256 digests as the program writes them: 64 lower-case hexadecimal digits.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/digest.hpp"

namespace orv2::vivid {

std::string digest_hex(const platform::Sha256Digest& digest);

// The SHA-256 digest of `bytes` as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::span<const std::uint8_t> bytes);

// Exactly 64 characters, each 0-9 or a-f.
bool is_sha256_hex(std::string_view text);

}  // namespace orv2::vivid
