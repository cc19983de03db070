/*
 * Fetches the card's 768 tile bytes from the ending assets and draws the card into a shade frame.
 * Each sprite of list 240, placed at (52, 80), is looked up by tile number in those bytes and
 * painted pixel by pixel, with the flips and palette its attributes select, over shade index 0.
 */
#include "core/front_end/easy_mode_card.hpp"

#include <algorithm>

#include "core/map/room_sprites.hpp"
#include "core/video/decoded_tile.hpp"

namespace orv2::front_end {
namespace {

constexpr std::uint8_t kCardList = 240;
constexpr std::uint8_t kCardX = 52;
constexpr std::uint8_t kCardY = 80;
// The card's tile data starts at this tile.
constexpr std::uint8_t kFirstTile = 0x80;
// Palette register bytes that give colours 1, 2, 3 the shades 0, 1, 3 and 2, 3, 0.
constexpr std::uint8_t kCardObp0 = 0xD0;
constexpr std::uint8_t kCardObp1 = 0x38;

}  // namespace

std::span<const std::uint8_t> easy_mode_card_tiles(const ending::AssetFile* ending_assets) {
  if (!ending_assets) return {};
  return ending::ending_transfer_source(*ending_assets, kCardTileBank, kCardTileAddress, kCardTileBytes)
      .value_or(std::span<const std::uint8_t>());
}

video::ShadeFrame render_easy_mode_card(std::span<const std::uint8_t> tiles,
                                        std::span<const std::uint8_t> sprite_table, int width, int height,
                                        bool token_mode) {
  // Negative sizes give an empty pixel buffer, and the row and column checks below keep every
  // write inside it.
  video::ShadeFrame frame{width, height, {}};
  frame.pixels.assign(
      static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)),
      video::shade_of_index(token_mode, 0));
  const video::ShadePalette obp0 = video::palette_output_bytes(token_mode, kCardObp0, video::kObjectPalette0);
  const video::ShadePalette obp1 = video::palette_output_bytes(token_mode, kCardObp1, video::kObjectPalette1);

  for (const map::PackedSprite sprite : map::room_sprites_in_bank(sprite_table, kCardList, kCardX, kCardY)) {
    const std::uint8_t tile = map::sprite_tile(sprite);
    // Tiles below 0x80 have no data here; tile 0x82 starts at 2 × kTileBytes.
    if (tile < kFirstTile) continue;
    const std::size_t offset = (tile - kFirstTile) * video::kTileBytes;
    // Tiles past the data are skipped; with 768 bytes of 16-byte tiles the last one drawn is 0xAF.
    if (offset + video::kTileBytes > tiles.size()) continue;
    const std::uint8_t attr = map::sprite_attr(sprite);
    const video::ShadePalette& palette = video::attr_uses_obp1(attr) ? obp1 : obp0;
    // Sprite positions carry offsets of 8 and 16, so a sprite at x 8, y 16 lands on the frame's
    // top-left pixel.
    const int left = map::sprite_x(sprite) - 8;
    const int top = map::sprite_y(sprite) - 16;
    for (int row = 0; row < 8; ++row) {
      const int y = top + row;
      if (y < 0 || y >= height) continue;
      const int tile_row = video::attr_flip_y(attr) ? 7 - row : row;
      for (int column = 0; column < 8; ++column) {
        const int x = left + column;
        if (x < 0 || x >= width) continue;
        const int tile_column = video::attr_flip_x(attr) ? 7 - column : column;
        const std::uint8_t colour = video::tile_pixel(tiles, offset, tile_row, tile_column);
        // Colour 0 is transparent and keeps what lies below; later sprites overwrite earlier ones
        // whatever their priority bit.
        if (colour != 0)
          frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] = palette[colour];
      }
    }
  }
  return frame;
}

}  // namespace orv2::front_end
