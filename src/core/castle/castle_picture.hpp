#pragma once

// The castle and game-over pictures drawn the console way: a 32-column tile map of 8x8 tiles,
// 8x8 sprites over it, four shades through one background and two sprite palette bytes, and the
// margins of a wider view filled from the screen's own cells.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "core/video/decoded_tile.hpp"
#include "core/video/picture.hpp"

namespace orv2::castle {

// A sprite list drawn at an origin, in sprite coordinates (screen x + 8, screen y + 16).
struct SpriteRequest {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  std::uint8_t list = 0;  // list number of the bank-mapped sprite table

  bool operator==(const SpriteRequest&) const = default;
};

// Each sprite with its position in the expanded list: the tie-break of the draw order.
std::vector<std::pair<std::size_t, video::OamEntry>> collect_indexed_values(
    std::span<const video::OamEntry> sprites);

// The picture of width x height. Background cells address `tiles` the signed way (a tile map byte
// below 128 is tile 256 + byte); sprites, expanded from `sprite_table` (a table mapped at console
// 0x4000), address tiles 0..255 and are drawn over the background, the smallest x (then the one
// listed first) on top. A view at least 160 x 144 and not exactly that shows the 160 x 144
// picture centred, its margins repeating the screen's edge cells without sprites.
video::ShadeFrame compose_castle_picture(const video::TileSet& tiles, std::span<const std::uint8_t> tilemap,
                                         std::uint8_t background_palette, std::uint8_t sprite_palette_0,
                                         std::uint8_t sprite_palette_1,
                                         std::span<const SpriteRequest> sprites,
                                         std::span<const std::uint8_t> sprite_table, int width, int height,
                                         bool token_mode);

}  // namespace orv2::castle
