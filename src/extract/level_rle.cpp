/*
 * Expands the level layouts' run-length code into exactly 0x3000 bytes, reading only as much input
 * as that needs. Runs are cut at the layout's end, and input left over is ignored.
 */
#include "extract/level_rle.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace orv2::extract {

std::expected<std::vector<std::uint8_t>, std::string> decompress_level_rle(
    std::span<const std::uint8_t> encoded) {
  std::vector<std::uint8_t> out;
  out.reserve(kLevelLayoutBytes);
  std::size_t at = 0;
  // Ends once the layout is full, even with input left, or when input runs out; the size check
  // below tells these apart.
  while (out.size() < kLevelLayoutBytes && at < encoded.size()) {
    const std::uint8_t item = encoded[at++];
    if (item < 0x80) {
      out.push_back(item);
      continue;
    }
    const std::uint8_t value = item & 0x7F;
    out.push_back(value);
    // A run byte that fills the last slot needs no count, so the input may end right here.
    if (out.size() == kLevelLayoutBytes) break;
    if (at == encoded.size())
      return std::unexpected(std::string("Unexpected EOF while reading RLE repeat count"));
    // A count of 0 means 256, so the run holds count + 1 bytes in all: 0x85 0x03 gives four 5s,
    // 0x85 0x00 gives 257.
    const std::size_t more = encoded[at] == 0 ? 256 : encoded[at];
    ++at;
    // The run is cut to the space left, so output never goes past 0x3000.
    out.insert(out.end(), std::min(more, kLevelLayoutBytes - out.size()), value);
  }
  if (out.size() != kLevelLayoutBytes) {
    return std::unexpected(fmt::format("Decompressed {} bytes, expected {}", out.size(), kLevelLayoutBytes));
  }
  return out;
}

}  // namespace orv2::extract
