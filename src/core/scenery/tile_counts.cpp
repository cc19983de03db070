#include "core/scenery/tile_counts.hpp"

#include <array>

namespace orv2::scenery {

TileCount most_common_tile(std::span<const std::uint8_t> cells) {
  std::array<std::uint32_t, 256> counts{};
  for (std::uint8_t id : cells) ++counts[id];
  TileCount best{255, 0};
  for (unsigned id = 0; id < 256; ++id) {
    // Greater or equal: among equal counts the highest id wins, and no cells give 255.
    if (counts[id] >= best.count) best = {static_cast<std::uint8_t>(id), counts[id]};
  }
  return best;
}

std::vector<std::uint8_t> used_tile_set(std::span<const std::uint8_t> cells) {
  std::array<bool, 256> seen{};
  for (std::uint8_t id : cells) seen[id] = true;
  std::vector<std::uint8_t> ids;
  for (unsigned id = 0; id < 256; ++id) {
    if (seen[id]) ids.push_back(static_cast<std::uint8_t>(id));
  }
  return ids;
}

}  // namespace orv2::scenery
