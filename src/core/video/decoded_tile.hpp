#pragma once

// Console tile graphics (2 bits per pixel) decoded into colour indices.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace orv2::video {

// One 8x8 tile: 64 colour indices 0..3, row by row (byte 8r + x is row r, pixel x).
// All zero is a blank tile.
using DecodedTile = std::array<std::uint8_t, 64>;

// A tile set indexed by tile slot: slot n stands for console tile data 0x8000 + 16n; a full set
// has 384 slots.
using TileSet = std::vector<DecodedTile>;

inline constexpr std::size_t kTileBytes = 16;
inline constexpr std::size_t kFullTileSet = 384;

// Decodes one 16-byte tile. Row r is bytes 2r (low bits) and 2r+1 (high bits), bit 7 leftmost.
DecodedTile decode_tile(std::span<const std::uint8_t, kTileBytes> bytes);

// One tile per whole 16-byte tile of the block, in order; a shorter tail is ignored.
TileSet decode_tiles(std::span<const std::uint8_t> bytes);

// Colour index 0..3 of pixel `column` (0 leftmost) of the 16-byte tile at `offset` in `tiles`,
// row `row`; 0 where the row lies outside the bytes.
constexpr std::uint8_t tile_pixel(std::span<const std::uint8_t> tiles, std::size_t offset, int row,
                                  int column) {
  const std::size_t at = offset + static_cast<std::size_t>(row) * 2;
  if (at + 1 >= tiles.size()) return 0;
  const int bit = 7 - column;
  return static_cast<std::uint8_t>(((tiles[at] >> bit) & 1) | (((tiles[at + 1] >> bit) & 1) << 1));
}

}  // namespace orv2::video
