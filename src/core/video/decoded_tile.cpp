#include "core/video/decoded_tile.hpp"

#include <array>
#include <bit>
#include <cstring>

namespace orv2::video {
namespace {

// The eight bits of a byte spread over the eight bytes of a 64-bit word, bit 7 going to the
// byte that lies first in memory: a whole row's bit plane at once, since every level frame
// decodes its full tile block.
constexpr std::array<std::uint64_t, 256> kSpread = [] {
  std::array<std::uint64_t, 256> table{};
  for (std::uint64_t value = 0; value < 256; ++value) {
    for (std::uint64_t x = 0; x < 8; ++x) {
      const std::uint64_t byte = std::endian::native == std::endian::little ? x : 7 - x;
      table[value] |= ((value >> (7 - x)) & 1) << (8 * byte);
    }
  }
  return table;
}();

}  // namespace

DecodedTile decode_tile(std::span<const std::uint8_t, kTileBytes> bytes) {
  DecodedTile tile;
  for (std::size_t row = 0; row < 8; ++row) {
    const std::uint64_t pixels = kSpread[bytes[2 * row]] | (kSpread[bytes[2 * row + 1]] << 1);
    std::memcpy(tile.data() + 8 * row, &pixels, sizeof pixels);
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
