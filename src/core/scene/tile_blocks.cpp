/*
 * Copies one transfer burst into the level's tile buffers. It checks the whole range and both
 * block sizes before writing, so a refused burst leaves both blocks as they were.
 */
#include "core/scene/tile_blocks.hpp"

#include <algorithm>

namespace orv2::scene {

std::expected<void, std::string> apply_scene_transfer(std::span<const std::uint8_t> bytes,
                                                      std::uint16_t destination,
                                                      std::span<std::uint8_t> block_a,
                                                      std::optional<std::span<std::uint8_t>> block_b) {
  const std::uint32_t start = destination;
  // The sum is computed in 32 bits, so a destination near 0xFFFF plus the burst length does not
  // wrap below 0x9800.
  const std::uint32_t end = start + static_cast<std::uint32_t>(bytes.size());
  if (block_a.size() < kTileBlockBytes || start < kTileBlockBBase || end > kTileMemoryEnd ||
      (block_b && block_b->size() < kTileBlockBytes)) {
    return std::unexpected("scene transfer destination is outside the tile buffers");
  }
  // Into block A: the addresses from 0x8800 on.
  const std::uint32_t a_from = std::max(start, std::uint32_t{kTileBlockABase});
  if (a_from < end) {
    std::copy(bytes.begin() + (a_from - start), bytes.end(), block_a.begin() + (a_from - kTileBlockABase));
  }
  // Into block B: the addresses below its end.
  if (block_b) {
    // Example: 0x8FF0 with 32 bytes and a 4096-byte block B gives b_to 0x9000, so only the first
    // 16 bytes reach B.
    const std::uint32_t b_to = std::min(end, kTileBlockBBase + static_cast<std::uint32_t>(block_b->size()));
    if (start < b_to) {
      std::copy(bytes.begin(), bytes.begin() + (b_to - start), block_b->begin() + (start - kTileBlockBBase));
    }
  }
  return {};
}

}  // namespace orv2::scene
