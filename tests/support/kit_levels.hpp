#pragma once

// The asset kit's levels: every one of the 32 level file sets is the same small course in the
// top row of screens, drawn with the kit's tiles (tests/support/kit_tiles.hpp) and peopled with
// the kit's objects (tests/support/kit_objects.hpp); level 5, the boss level, and level 24, the
// castle's final room, are rooms instead (tests/support/kit_boss.hpp). From the start the player runs right over
// ground, under a row of blocks (a coin block and a power-up block), past coins and a platform,
// over a pit whose floor is a hazard, a pipe, and into the checkered exit; a walker, a hopper, a
// flier and a fast walker are on the way. Columns and rows below are metatile cells (16 pixels).

#include <cstdint>
#include <map>
#include <string>

#include "core/assets/asset_source.hpp"
#include "core/level_docs/level_manifest.hpp"

namespace orv2::test {

namespace kit_course {
inline constexpr std::uint16_t kStartX = 40;   // the player's start: standing on the ground
inline constexpr std::uint16_t kStartY = 180;  // (its floor line, y + 28, is the ground's top)
inline constexpr std::uint16_t kCameraX = 80;  // the screen's left edge at 0
inline constexpr std::uint16_t kCameraY = 192;  // the screen's top at 120: rows 7.5 to 15 show
inline constexpr std::uint8_t kGroundRow = 13;  // ground rows 13..15 (top at y 208)
inline constexpr std::uint8_t kBlockRow = 9;    // bricks and blocks, columns 10..14
inline constexpr std::uint8_t kCoinBlockColumn = 11;
inline constexpr std::uint8_t kPowerBlockColumn = 13;
inline constexpr std::uint8_t kCoinRow = 10;  // coins over columns 5..7
inline constexpr std::uint8_t kFirstCoinColumn = 5;
inline constexpr std::uint8_t kPitFirstColumn = 30;  // the pit: columns 30..32, hazard in row 15
inline constexpr std::uint8_t kPitLastColumn = 32;
inline constexpr std::uint8_t kPipeColumn = 48;  // two cells wide, rows 11..12
inline constexpr std::uint8_t kExitColumn = 59;  // exit cells from row 0 down to the ground
inline constexpr std::uint8_t kWallColumn = 61;  // stone from here on
// Spawn x of the objects (their origin is the middle of their bottom edge).
inline constexpr std::uint16_t kPowerItemX = 13 * 16 + 8;  // inside the power-up block's top
inline constexpr std::uint16_t kWalkerX = 20 * 16;
inline constexpr std::uint16_t kHopperX = 38 * 16;
inline constexpr std::uint16_t kFlierX = 45 * 16;
inline constexpr std::uint16_t kFastWalkerX = 54 * 16;
}  // namespace kit_course

// The course's 16 x 3-screen layout (12288 bytes).
assets::Bytes kit_course_layout();

// Level `index`'s manifest: the course's start, camera, palettes, hazard animation and spawns;
// the music track follows the index and level 21 scrolls by itself, as in the imported game.
// The two room levels have their own layout, start and camera, no spawns, and a header whose
// scene byte makes their second screen a room.
level_docs::LevelManifest kit_level_manifest(std::uint8_t index);

// Level `index`'s file set, asset-folder path -> bytes: manifest, layout, tile blocks, edge and
// scene tables.
std::map<std::string, assets::Bytes> kit_level_files(std::uint8_t index);

// The four attract-demo tapes (1024 bytes): each runs right through the course, hopping onto the
// walker and jumping the pit, the hopper and the pipe on the way to the exit.
assets::Bytes kit_demo_tapes();

}  // namespace orv2::test
