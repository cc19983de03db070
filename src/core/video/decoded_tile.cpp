#include "core/video/decoded_tile.hpp"

#include <array>

namespace orv2::video {
namespace {

// The eight bits of a byte spread over eight bytes, bit 7 first: a whole row's bit plane at
// once, since every level frame decodes its full tile block.
using SpreadRow = std::array<std::uint8_t, 8>;
constexpr std::array<SpreadRow, 256> kSpread = [] {
  std::array<SpreadRow, 256> table{};
  for (std::size_t value = 0; value < 256; ++value) {
    for (std::size_t x = 0; x < 8; ++x) {
      table[value][x] = static_cast<std::uint8_t>((value >> (7 - x)) & 1);
    }
  }
  return table;
}();

}  // namespace

DecodedTile decode_tile(std::span<const std::uint8_t, kTileBytes> bytes) {
  DecodedTile tile{};
  for (std::size_t row = 0; row < 8; ++row) {
    const SpreadRow& low = kSpread[bytes[2 * row]];
    const SpreadRow& high = kSpread[bytes[2 * row + 1]];
    for (std::size_t x = 0; x < 8; ++x) {
      tile[8 * row + x] = static_cast<std::uint8_t>(low[x] | (high[x] << 1));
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
