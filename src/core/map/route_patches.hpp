#pragma once

// The unlock rule of the overworld manifest and the drawing of route patches into a zone
// screen's tile map, for the map-screen composition.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/map/overworld_manifest.hpp"

namespace orv2::map {

// The progress block: 42 bytes of stage-clear, route and shard bits.
inline constexpr std::size_t kProgressBlockBytes = 42;
using ProgressBytes = std::span<const std::uint8_t, kProgressBlockBytes>;

// A zone screen's tile map: 32 x 32 tile numbers, row by row (byte 32 x row + column).
inline constexpr std::size_t kScreenTilemapSide = 32;
inline constexpr std::size_t kScreenTilemapBytes = kScreenTilemapSide * kScreenTilemapSide;
using ScreenTilemap = std::span<std::uint8_t, kScreenTilemapBytes>;

// The hub is screen 0 and is drawn without unlocks.
inline constexpr std::uint8_t kHubScreen = 0;

// A mask of 0 is always in force; otherwise the progress byte at progress_offset ANDed with the
// mask must not be 0, and an offset at or past the block's end reads as 0.
bool unlock_in_force(const DynamicUnlock& unlock, ProgressBytes progress);

// Writes the tiles of every placement of one unlock, whatever its screen or progress. A patch id
// past the end of the manifest's patches is skipped; positions wrap within the 32 x 32 map.
void draw_unlock(const OverworldManifest& manifest, const DynamicUnlock& unlock, ScreenTilemap tilemap);

// Draws, in list order, every unlock in force whose screen_id is `screen`; a later write to the
// same tile wins. The hub draws nothing.
void draw_route_patches(const OverworldManifest& manifest, std::uint8_t screen, ProgressBytes progress,
                        ScreenTilemap tilemap);

}  // namespace orv2::map
