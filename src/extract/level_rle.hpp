#pragma once

// The run-length code of the level layouts: a byte below 0x80 is itself; a byte v of 0x80 or
// more followed by a count n is (v AND 0x7F) written 1 + n times, n = 0 meaning 256.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace orv2::extract {

// A decoded layout: 256 columns by 48 rows of metatile ids.
inline constexpr std::size_t kLevelLayoutBytes = 0x3000;

// Decodes from the start of `encoded` until 0x3000 bytes are out; the rest of the input is never
// read, and a run that would go beyond is cut there. Failures: "Unexpected EOF while reading RLE
// repeat count", "Decompressed {} bytes, expected 12288".
std::expected<std::vector<std::uint8_t>, std::string> decompress_level_rle(
    std::span<const std::uint8_t> encoded);

}  // namespace orv2::extract
