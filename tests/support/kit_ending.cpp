#include "tests/support/kit_ending.hpp"

#include <cstddef>
#include <cstdint>

#include "tests/support/world_docs.hpp"

namespace orv2::test {
namespace {

constexpr std::size_t kTileBytes = 6144;  // tile data 0x8000..0x97FF
constexpr std::size_t kMapSide = 32;      // the tile map, 32 x 32 ids
// The background reads tile ids 0..127 from 0x9000 on (signed addressing).
constexpr std::size_t kSignedBase = 0x1000;

// The three tiles, by the colour every pixel has (the ending's background palette shows
// colour 0 light grey, 1 white, 3 black).
constexpr std::uint8_t kSky = 0;    // colour 0
constexpr std::uint8_t kStone = 1;  // colour 3
constexpr std::uint8_t kSun = 2;    // colour 1

assets::Bytes ending_tiles() {
  assets::Bytes tiles(kTileBytes, 0);
  for (std::size_t row = 0; row < 8; ++row) {
    tiles[kSignedBase + 16 * kStone + 2 * row] = 0xFF;
    tiles[kSignedBase + 16 * kStone + 2 * row + 1] = 0xFF;
    tiles[kSignedBase + 16 * kSun + 2 * row] = 0xFF;
  }
  return tiles;
}

assets::Bytes ending_tilemap() {
  assets::Bytes map(kMapSide * kMapSide, kSky);
  const auto fill = [&map](std::size_t top, std::size_t left, std::size_t bottom, std::size_t right,
                           std::uint8_t id) {
    for (std::size_t row = top; row <= bottom; ++row) {
      for (std::size_t column = left; column <= right; ++column) map[row * kMapSide + column] = id;
    }
  };
  fill(2, 14, 3, 15, kSun);
  fill(13, 0, 31, 31, kStone);  // the ground
  fill(7, 7, 12, 12, kStone);   // the castle's keep
  fill(5, 6, 6, 6, kStone);     // its three towers
  fill(5, 9, 6, 10, kStone);
  fill(5, 13, 6, 13, kStone);
  return map;
}

}  // namespace

json::Value kit_ending_scene_tree() {
  const assets::Bytes tiles = ending_tiles();
  const assets::Bytes map = ending_tilemap();
  // The transfers bring the same picture again, so that it stays through the sequence. The
  // background transfer's tiles the picture never shows get a mark of their own, so that a tile
  // transferred from there differs from the one it replaces, as it does in a real ending.
  const assets::Bytes transfer_tiles(tiles.begin(), tiles.begin() + 2048);
  assets::Bytes transfer_background(tiles.begin() + 2048, tiles.end());
  const std::size_t first_shown = (kSignedBase - 2048) / 16;
  for (std::size_t tile = 0; tile < transfer_background.size() / 16; ++tile) {
    if (tile >= first_shown && tile <= first_shown + kSun) continue;
    transfer_background[tile * 16] = static_cast<std::uint8_t>(tile % 255 + 1);
  }
  return {{"schema", "orv2-ending/3"},          {"tiles", byte_list(tiles)},
          {"tilemap", byte_list(map)},          {"transfer_tiles", byte_list(transfer_tiles)},
          {"transfer_tilemap", byte_list(map)}, {"transfer_background", byte_list(transfer_background)}};
}

assets::Bytes kit_ending_credits() {
  return {0xFF, 0xFE};  // one blank row, the end
}

}  // namespace orv2::test
