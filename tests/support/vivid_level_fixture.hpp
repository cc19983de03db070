#pragma once

// A live level drawn in colour: the presentation of the synthetic colour image with the fixture
// level's colour record, palettes and sprites made by hand so that pictures read clearly, and a
// live level from the level fixture showing every sprite group.
//
// Tile t of the hand-made level tiles (both the colour record's and the level's monochrome data)
// is, by kind (t >> 2) & 3: 0 sky (colour 0), 1 brick (colour 1 with a colour 3 mortar line at the
// bottom and the left), 2 a diagonal stripe (colour 2 on colour 1), 3 a checkerboard (colours 3
// and 0). Tiles 0x80..0x89 are the digits 0..9 (a colour 3 bar of d + 1 pixels). A tile's
// attribute: palette (t >> 4) & 7, x flip for t & 1, y flip for t & 2, the second bank from 0xC0,
// priority for 0x80..0xBF. Metatile m shows tiles 4m..4m+3 (mod 256).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/level/level_context.hpp"
#include "vivid/presentation.hpp"

namespace orv2::test {

// The fixture level's index, and its metatiles.
inline constexpr std::uint8_t kVividFixtureLevel = 1;
inline constexpr std::uint8_t kVividSky = 0;        // kind 0
inline constexpr std::uint8_t kVividBrick = 0x11;   // kind 1, palette 4
inline constexpr std::uint8_t kVividStripe = 0x06;  // kind 2, palette 1
inline constexpr std::uint8_t kVividChecker = 0x33; // kind 3, second bank
// The tile of the fixture level's status row wherever no digit stands.
inline constexpr std::uint8_t kVividStatusFrameTile = 0x8A;

// Sprite tiles of the player graphics: an arrow pointing up-left (shows both flips), a square, a ring.
inline constexpr std::uint8_t kVividArrowTile = 1;
inline constexpr std::uint8_t kVividSquareTile = 2;
inline constexpr std::uint8_t kVividRingTile = 3;
// Player mappings: 0 the player (2 x 2), 1 the shield (four rings), 2 a shot (one square).
// Object mapping 0: an arrow and a square side by side, palettes 1 and 2.

// The 16-byte monochrome tile of tile number t.
std::array<std::uint8_t, 16> vivid_fixture_tile(std::uint8_t tile);
// The 4096 bytes of tile data 0x8800-0x97FF made of vivid_fixture_tile.
std::vector<std::uint8_t> vivid_fixture_tile_data();

// The synthetic image's presentation with the fixture level's record made by hand, made once.
std::shared_ptr<const vivid::Presentation> vivid_fixture_presentation();

// The fixture level: 16 x 3 screens of sky, a brick floor on row 24, stripes and a checker column,
// a changed cell, the camera at (0x50, 0x148); the draw state shows the player, a fireball, a bump
// and `objects` objects (cycled over the first screens).
level::LevelContext vivid_fixture_level(std::size_t objects = 3);

}  // namespace orv2::test
