#pragma once

// Statistics of a tile map, used when a tile map is imported or rewritten.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace orv2::video {

struct TileCount {
  std::uint32_t count;  // how often the tile occurs
  std::uint8_t tile;    // tile id
};

// The most frequent tile id; a tie goes to the highest id, an empty map gives (0, 255).
TileCount most_common_tile(std::span<const std::uint8_t> tile_map);

// The ids marked in a 256-entry presence table, ascending.
std::vector<std::uint8_t> present_tile_ids(const std::array<bool, 256>& present);

// The distinct tile ids of a map, ascending.
std::vector<std::uint8_t> used_tile_set(std::span<const std::uint8_t> tile_map);

}  // namespace orv2::video
