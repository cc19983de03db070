#pragma once

// A small hand-made map screen: a tile set whose tiles show their own number's pattern, an
// overworld map of diagonal stripes with a pond, zone screens of a framed room, and a manifest
// with one cursor pose and one route unlock.

#include <array>
#include <cstdint>
#include <vector>

#include "core/map/overworld_manifest.hpp"
#include "core/video/decoded_tile.hpp"
#include "runtime/render/map_screen.hpp"

namespace orv2::test {

// Tile ids of the fixture's maps.
namespace map_tiles {
inline constexpr std::uint8_t kGrass = 0x01;   // light speckles (colour 1 every fourth pixel)
inline constexpr std::uint8_t kPath = 0x02;    // colour 2 rows
inline constexpr std::uint8_t kWall = 0x03;    // solid colour 3
inline constexpr std::uint8_t kWater = 0x8E;   // slot 142: a wave line
inline constexpr std::uint8_t kRoute = 0x04;   // the route unlock's tile
inline constexpr std::uint8_t kMarker = 0x14;  // sprite: a ring
inline constexpr std::uint8_t kBlock = 0x20;   // sprite: a solid square of colour 1
inline constexpr std::uint8_t kCross = 0x21;   // sprite: a diagonal cross of colour 3
}  // namespace map_tiles

struct MapScreenFixture {
  std::vector<std::uint8_t> tileset;       // 6144 bytes, 384 tiles
  video::TileSet tiles;                    // the same decoded
  std::vector<std::uint8_t> tilemaps;      // 0x4800 bytes
  map::OverworldManifest manifest;         // one cursor pose (index 0), one patch, one unlock on screen 2
  std::array<std::uint8_t, 42> progress{};  // byte 5 bit 0 opens the route unlock

  // The inputs for `screen` at a view size, with no sprites and the marker hidden.
  render::MapFrameInput input(std::uint8_t screen, int width, int height) const;
};

MapScreenFixture map_screen_fixture();

}  // namespace orv2::test
