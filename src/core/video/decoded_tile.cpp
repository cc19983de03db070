#include "core/video/decoded_tile.hpp"

namespace orv2::video {

DecodedTile decode_tile(std::span<const std::uint8_t, kTileBytes> bytes) {
  DecodedTile tile{};
  for (std::size_t row = 0; row < 8; ++row) {
    const std::uint8_t low = bytes[2 * row];
    const std::uint8_t high = bytes[2 * row + 1];
    for (std::size_t x = 0; x < 8; ++x) {
      const int shift = 7 - static_cast<int>(x);
      tile[8 * row + x] = static_cast<std::uint8_t>(((low >> shift) & 1) | (((high >> shift) & 1) << 1));
    }
  }
  return tile;
}

TileSet decode_tiles(std::span<const std::uint8_t> bytes) {
  TileSet tiles;
  tiles.reserve(bytes.size() / kTileBytes);
  for (std::size_t offset = 0; offset + kTileBytes <= bytes.size(); offset += kTileBytes) {
    tiles.push_back(decode_tile(bytes.subspan(offset).first<kTileBytes>()));
  }
  return tiles;
}

}  // namespace orv2::video
