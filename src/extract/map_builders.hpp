#pragma once

// The overworld's blobs and route-patch document cut out of a cartridge image. Pure functions of
// the image bytes: the importer's map step writes their products, and the colour edition runs them
// on its own banks laid out as an image. Every read is checked; a short image gives a text.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "core/json/document.hpp"

namespace orv2::extract {

inline constexpr std::size_t kZoneAnimationBytes = 1152;
inline constexpr std::size_t kMapTilemapsBytes = 0x4800;  // 64x64 hub and 14 zone maps of 32x32
inline constexpr std::size_t kOverworldTilesBytes = 79872;  // 13 sets of 384 tiles

// Three pieces of zone animation tiles, joined: "truncated zone animation tiles" when one is cut.
std::expected<std::vector<std::uint8_t>, std::string> extract_zone_animations(std::span<const std::uint8_t> image);

// The hub joined from its four quarters, then one zero-padded 1024-byte block per zone screen.
std::expected<std::vector<std::uint8_t>, std::string> build_map_tilemaps(std::span<const std::uint8_t> image);

// The 13 overworld tile sets of 6144 bytes, screen 0 first.
std::expected<std::vector<std::uint8_t>, std::string> extract_overworld_tiles(std::span<const std::uint8_t> image);

// The route-patch document: 15 screens, 58 patch streams, 16 cursor poses and 3 unlocks, every
// object's keys in ascending order. Failures read "route patches: ..." or "cursor poses: ...".
std::expected<json::Value, std::string> build_overworld_manifest(std::span<const std::uint8_t> image);

}  // namespace orv2::extract
