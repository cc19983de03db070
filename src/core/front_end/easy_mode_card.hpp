#pragma once

// The card shown before a level that starts in easy mode: one sprite group on a blank screen,
// its tiles taken from the ending's font tiles.

#include <cstdint>
#include <span>

#include "core/ending/ending_assets.hpp"
#include "core/video/picture.hpp"

namespace orv2::front_end {

// The card's tiles: tile data for tiles 0x80 and up (768 bytes cover 0x80..0xAF) from the ending
// assets' cartridge bytes at bank 0x1A, 0x4656.
inline constexpr std::uint8_t kCardTileBank = 0x1A;
inline constexpr std::uint16_t kCardTileAddress = 0x4656;
inline constexpr std::uint32_t kCardTileBytes = 768;

// The card's tiles inside the ending assets; none without them (a null pointer).
std::span<const std::uint8_t> easy_mode_card_tiles(const ending::AssetFile* ending_assets);

// The card at width x height: sprite list 240 of the bank-mapped sprite table placed at (52, 80),
// drawn over the lightest value with tiles 0x80..0xFF of `tiles` (an empty span draws nothing).
// Object palette 0 maps colours 1, 2, 3 to shades 0, 1, 3, palette 1 to shades 2, 3, 0.
video::ShadeFrame render_easy_mode_card(std::span<const std::uint8_t> tiles,
                                        std::span<const std::uint8_t> sprite_table, int width, int height,
                                        bool token_mode);

}  // namespace orv2::front_end
