#pragma once

// The animated tiles of three overworld zone screens, written into a decoded tile set from the
// 1152-byte zone animation table ("map/zone_animations.bin").

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/video/decoded_tile.hpp"

namespace orv2::map {

inline constexpr std::size_t kZoneAnimationTableBytes = 1152;

// The zone animation state kept by the overworld simulation: three (active, frame) pairs.
struct ZoneAnimationState {
  std::array<std::uint8_t, 6> bytes{};  // +0/+1 screen 1, +2/+3 screen 2, +4/+5 screen 5

  bool active(std::size_t pair) const { return bytes[2 * pair] != 0; }
  std::uint8_t frame(std::size_t pair) const { return bytes[2 * pair + 1]; }
};

// Writes the current frame's tiles of `screen` (1, 2 or 5) into `tiles`. Returns false, changing
// nothing, when the set has fewer than 258 tiles, the table is not 1152 bytes, or the screen's
// active frame is out of range; any other screen or an inactive pair changes nothing and gives
// true.
bool patch_map_state_tiles(const ZoneAnimationState& state, std::uint8_t screen, video::TileSet& tiles,
                           std::span<const std::uint8_t> table);

}  // namespace orv2::map
