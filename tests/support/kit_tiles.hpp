#pragma once

// The asset kit's level graphics, drawn as simple shapes in the four shades: the background
// tiles of every kit level (sky, ground, bricks, coin and power-up blocks, a pipe, platforms,
// coins, an animated hazard, the checkered exit, clouds and the status bar's glyphs), the
// metatiles built from them, the object tiles (the player, four enemy families, the boss,
// items and effects), the tile animation rows and the status bar.

#include <cstdint>

#include "core/assets/asset_source.hpp"
#include "core/level_docs/hud_strip.hpp"
#include "core/level_docs/metatile_table.hpp"

namespace orv2::test {

// Metatile ids of the kit's levels, by the class the player gives each id.
namespace kit_cells {
inline constexpr std::uint8_t kBrick = 0x00;       // solid, breaks when bumped with power
inline constexpr std::uint8_t kCoinBlock = 0x01;   // gives a coin when bumped
inline constexpr std::uint8_t kPowerBlock = 0x02;  // holds the power-up object
inline constexpr std::uint8_t kUsedBlock = 0x07;   // what a bumped block becomes
inline constexpr std::uint8_t kGroundTop = 0x10;
inline constexpr std::uint8_t kGround = 0x11;
inline constexpr std::uint8_t kStone = 0x12;
inline constexpr std::uint8_t kPipeTopLeft = 0x14;  // solid pipe cells without pipe travel
inline constexpr std::uint8_t kPipeTopRight = 0x15;
inline constexpr std::uint8_t kPipeLeft = 0x16;
inline constexpr std::uint8_t kPipeRight = 0x17;
inline constexpr std::uint8_t kPlatform = 0x38;  // solid from above only
inline constexpr std::uint8_t kCoin = 0x48;
inline constexpr std::uint8_t kExit = 0x4A;
inline constexpr std::uint8_t kHazard = 0x50;
inline constexpr std::uint8_t kSky = 0x58;
inline constexpr std::uint8_t kCloud = 0x68;  // air drawn as a cloud
}  // namespace kit_cells

// Object tile numbers of the kit's pictures (16 x 16 pictures take four tiles: top-left,
// top-right, bottom-left, bottom-right; the large player's 16 x 32 ones take eight).
namespace kit_sprites {
inline constexpr std::uint8_t kSmallStand = 0x00;
inline constexpr std::uint8_t kSmallWalk1 = 0x04;
inline constexpr std::uint8_t kSmallWalk2 = 0x08;
inline constexpr std::uint8_t kSmallJump = 0x0C;
inline constexpr std::uint8_t kSmallDead = 0x10;
inline constexpr std::uint8_t kLargeStand = 0x18;
inline constexpr std::uint8_t kLargeWalk1 = 0x20;
inline constexpr std::uint8_t kLargeWalk2 = 0x28;
inline constexpr std::uint8_t kLargeJump = 0x30;
inline constexpr std::uint8_t kWalkerA = 0x40;
inline constexpr std::uint8_t kWalkerB = 0x44;
inline constexpr std::uint8_t kWalkerC = 0x48;
inline constexpr std::uint8_t kHopperLow = 0x4C;
inline constexpr std::uint8_t kHopperHigh = 0x50;
inline constexpr std::uint8_t kFlierUp = 0x54;
inline constexpr std::uint8_t kFlierDown = 0x58;
inline constexpr std::uint8_t kBeetleA = 0x5C;
inline constexpr std::uint8_t kBeetleB = 0x60;
inline constexpr std::uint8_t kBlob = 0x64;
inline constexpr std::uint8_t kGrowItem = 0x68;
inline constexpr std::uint8_t kFireItem = 0x6C;
inline constexpr std::uint8_t kBumpedBlock = 0x70;
inline constexpr std::uint8_t kCoinWide = 0x74;  // 8 x 16: top, bottom
inline constexpr std::uint8_t kCoinThin = 0x76;  // 8 x 16: top, bottom
inline constexpr std::uint8_t kDebris = 0x78;
inline constexpr std::uint8_t kFireball = 0x79;
inline constexpr std::uint8_t kRing = 0x7A;
inline constexpr std::uint8_t kMarkerDigit0 = 0x80;  // 0x80..0x89 the digits
// The boss: 32 x 24 pictures of twelve tiles each (four across, three down).
inline constexpr std::uint8_t kBossOpen = 0x90;  // mouth open
inline constexpr std::uint8_t kBossShut = 0x9C;  // mouth shut
inline constexpr std::uint8_t kBossHurt = 0xA8;  // squashed, eyes shut
// The castle's final boss: 32 x 32 pictures of sixteen tiles each.
inline constexpr std::uint8_t kKingStand = 0xB4;  // a crowned, caped figure
inline constexpr std::uint8_t kKingHurt = 0xC4;   // the same, crown knocked askew, eyes shut
}  // namespace kit_sprites

// 128 metatiles; ids the levels do not use show sky.
level_docs::MetatileTable kit_metatiles();

// The background tile block of every kit level: 4096 bytes from console 0x8800.
assets::Bytes kit_background_tiles();

// The object tile block of every kit level: 4096 bytes from console 0x8000.
assets::Bytes kit_object_tiles();

// "tileanim.bin": four rows of four 64-byte phases of the hazard's tiles 0x20..0x23, each
// phase the spikes shifted two pixels further.
assets::Bytes kit_tile_animation();

// The status bar: lives, coins, defeats and time, each after its icon.
level_docs::HudStrip kit_hud_strip();

}  // namespace orv2::test
