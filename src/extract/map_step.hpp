#pragma once

// The map step: "map/zone_animations.bin", "map/tilemaps.bin", "map/route_patches.json" and
// "map/tiles.bin". The three blob builders are pure functions of the image bytes; the colour
// edition runs them on its own image and relies on their sizes and layouts.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "extract/import_run.hpp"

namespace orv2::extract {

inline constexpr std::size_t kZoneAnimationBytes = 1152;
inline constexpr std::size_t kMapTilemapsBytes = 0x4800;
inline constexpr std::size_t kOverworldTileBytes = 13 * 0x1800;

// Three tile ranges back to back. Failure: "truncated zone animation tiles".
std::expected<std::vector<std::uint8_t>, std::string> extract_zone_animations(
    std::span<const std::uint8_t> image);

// The 64 x 64 hub joined from its four quarters, then a 1024-byte block per zone screen.
// Failures: "truncated overworld1x1" (and 2x1, 1x2, 2x2), "truncated tilemap at ROM $xxxxx".
std::expected<std::vector<std::uint8_t>, std::string> build_map_tilemaps(std::span<const std::uint8_t> image);

// 13 tile sets of 384 tiles. Failures: "truncated overworld gfx", "screen {}: truncated coin-room
// gfx", "screen {}: truncated zone gfx at $xxxxx".
std::expected<std::vector<std::uint8_t>, std::string> extract_overworld_tiles(
    std::span<const std::uint8_t> image);

// Writes the four files in that order, with a "wrote" line for each but the zone animations.
std::expected<void, ImportError> extract_map(const ImportContext& context);

}  // namespace orv2::extract
