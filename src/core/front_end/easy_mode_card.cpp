#include "core/front_end/easy_mode_card.hpp"

#include <algorithm>

#include "core/map/room_sprites.hpp"

namespace orv2::front_end {
namespace {

constexpr std::uint8_t kCardList = 240;
constexpr std::uint8_t kCardX = 52;
constexpr std::uint8_t kCardY = 80;
// The card's tile data starts at this tile.
constexpr std::uint8_t kFirstTile = 0x80;
constexpr std::size_t kTileBytes = 16;
// Palette register bytes that give colours 1, 2, 3 the shades 0, 1, 3 and 2, 3, 0.
constexpr std::uint8_t kCardObp0 = 0xD0;
constexpr std::uint8_t kCardObp1 = 0x38;

}  // namespace

video::ShadeFrame render_easy_mode_card(std::span<const std::uint8_t> tiles,
                                        std::span<const std::uint8_t> sprite_table, int width, int height,
                                        bool token_mode) {
  video::ShadeFrame frame{width, height, {}};
  frame.pixels.assign(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)),
                      video::shade_of_index(token_mode, 0));
  const video::ShadePalette obp0 = video::palette_output_bytes(token_mode, kCardObp0, video::kObjectPalette0);
  const video::ShadePalette obp1 = video::palette_output_bytes(token_mode, kCardObp1, video::kObjectPalette1);

  for (const map::PackedSprite sprite : map::room_sprites_in_bank(sprite_table, kCardList, kCardX, kCardY)) {
    const std::uint8_t tile = map::sprite_tile(sprite);
    if (tile < kFirstTile) continue;
    const std::size_t offset = (tile - kFirstTile) * kTileBytes;
    if (offset + kTileBytes > tiles.size()) continue;
    const std::uint8_t attr = map::sprite_attr(sprite);
    const video::ShadePalette& palette = video::attr_uses_obp1(attr) ? obp1 : obp0;
    const int left = map::sprite_x(sprite) - 8;
    const int top = map::sprite_y(sprite) - 16;
    for (int row = 0; row < 8; ++row) {
      const int y = top + row;
      if (y < 0 || y >= height) continue;
      const int tile_row = video::attr_flip_y(attr) ? 7 - row : row;
      const std::uint8_t low = tiles[offset + static_cast<std::size_t>(tile_row) * 2];
      const std::uint8_t high = tiles[offset + static_cast<std::size_t>(tile_row) * 2 + 1];
      for (int column = 0; column < 8; ++column) {
        const int x = left + column;
        if (x < 0 || x >= width) continue;
        const int bit = video::attr_flip_x(attr) ? column : 7 - column;
        const auto colour = static_cast<std::uint8_t>(((low >> bit) & 1) | (((high >> bit) & 1) << 1));
        if (colour != 0) frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = palette[colour];
      }
    }
  }
  return frame;
}

}  // namespace orv2::front_end
