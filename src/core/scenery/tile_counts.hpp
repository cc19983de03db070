#pragma once

// Figures about a grid of metatile ids, as a layout summary records them.

#include <cstdint>
#include <span>
#include <vector>

namespace orv2::scenery {

struct TileCount {
  std::uint8_t id = 0;      // the metatile id
  std::uint32_t count = 0;  // cells holding it

  bool operator==(const TileCount&) const = default;
};

// The id found most often; among equal counts the highest id wins. Empty cells give 255, 0.
TileCount most_common_tile(std::span<const std::uint8_t> cells);

// Every id present, each once, ascending.
std::vector<std::uint8_t> used_tile_set(std::span<const std::uint8_t> cells);

}  // namespace orv2::scenery
