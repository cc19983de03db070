/*
 * Renders the castle door picture into a ShadeFrame. The tile map is drawn through the background
 * palette. Sprite requests are expanded through a sprite table into OAM entries and drawn over it
 * with the two object palettes. Each palette byte is first turned into shades by
 * video::palette_output_bytes under the token mode. A frame no larger than the screen gets the
 * picture clipped to it, while one at least as large in both directions, and larger in one, gets
 * the screen centred and its margins filled with repeated map tiles.
 */
#include "core/castle/castle_picture.hpp"

#include <algorithm>

#include "core/map/room_sprites.hpp"

namespace orv2::castle {
namespace {

using video::kScreenHeight;
using video::kScreenWidth;
using video::ShadePalette;

// Cell index is row * 32 + column; the 256 pixel width only bounds the drawn columns.
constexpr int kMapColumns = 32;
constexpr int kMapPixelWidth = kMapColumns * 8;
constexpr int kMarginLastPlainRow = 13;  // rows 0..13 of the margins repeat cells of row 0
constexpr int kMarginGroundRow = 14;

struct Palettes {
  ShadePalette background;
  std::array<ShadePalette, 2> sprite;
};

// The colour index of pixel (x, y) of the tile in tile map cell (column, row), or 0 when the
// cell or its tile does not exist.
std::uint8_t cell_pixel(const video::TileSet& tiles, std::span<const std::uint8_t> tilemap, int column,
                        int row, int x, int y) {
  // E.g. column 3, row 2 is cell 67. A cell or tile out of range yields index 0, which the palette
  // turns into the same shade as the fill.
  const std::size_t cell = static_cast<std::size_t>(row) * kMapColumns + static_cast<std::size_t>(column);
  if (cell >= tilemap.size()) return 0;
  const std::size_t slot = video::tile_map_slot(tilemap[cell]);
  if (slot >= tiles.size()) return 0;
  return tiles[slot][static_cast<std::size_t>(y * 8 + x)];
}

void draw_background(const video::TileSet& tiles, std::span<const std::uint8_t> tilemap,
                     const ShadePalette& palette, video::ShadeFrame& out) {
  // Clipped to the frame and to the screen height and map width; pixels not reached keep
  // draw_screen's fill.
  const int lines = std::min(out.height, kScreenHeight);
  const int columns = std::min(out.width, kMapPixelWidth);
  for (int line = 0; line < lines; ++line) {
    std::uint8_t* row = out.pixels.data() + static_cast<std::size_t>(line) * out.width;
    for (int column = 0; column < columns; ++column) {
      row[column] = palette[cell_pixel(tiles, tilemap, column >> 3, line >> 3, column & 7, line & 7)];
    }
  }
}

void draw_sprite(const video::TileSet& tiles, const Palettes& palettes, const video::OamEntry& sprite,
                 video::ShadeFrame& out) {
  if (sprite.tile >= tiles.size()) return;
  const video::DecodedTile& tile = tiles[sprite.tile];
  // The attribute picks the second object palette when attr_uses_obp1 holds, else the first.
  const ShadePalette& palette = palettes.sprite[video::attr_uses_obp1(sprite.attr) ? 1 : 0];
  // Offsets of 8 and 16: a sprite at x 8, y 16 covers pixels from (0, 0), and smaller values clip
  // off the left or top.
  const int left = sprite.x - 8;
  const int top = sprite.y - 16;
  for (int r = 0; r < 8; ++r) {
    const int line = top + r;
    if (line < 0 || line >= out.height) continue;
    const int tile_row = video::attr_flip_y(sprite.attr) ? 7 - r : r;
    std::uint8_t* row = out.pixels.data() + static_cast<std::size_t>(line) * out.width;
    for (int c = 0; c < 8; ++c) {
      const int column = left + c;
      if (column < 0 || column >= out.width) continue;
      const int tile_column = video::attr_flip_x(sprite.attr) ? 7 - c : c;
      const std::uint8_t colour = tile[static_cast<std::size_t>(tile_row * 8 + tile_column)];
      // Colour index 0 is transparent and leaves the pixel below.
      if (colour != 0) row[column] = palette[colour];
    }
  }
}

std::vector<video::OamEntry> expand_sprites(std::span<const SpriteRequest> requests,
                                            std::span<const std::uint8_t> sprite_table) {
  std::vector<video::OamEntry> out;
  for (const SpriteRequest& request : requests) {
    for (const map::PackedSprite s :
         map::room_sprites_in_bank(sprite_table, request.list, request.x, request.y)) {
      // OamEntry is built in the order y, x, tile, attr.
      out.push_back({map::sprite_y(s), map::sprite_x(s), map::sprite_tile(s), map::sprite_attr(s)});
    }
  }
  return out;
}

void draw_sprites(const video::TileSet& tiles, const Palettes& palettes,
                  std::span<const SpriteRequest> requests, std::span<const std::uint8_t> sprite_table,
                  video::ShadeFrame& out) {
  const std::vector<video::OamEntry> expanded = expand_sprites(requests, sprite_table);
  auto order = collect_indexed_values(expanded);
  // Ascending x, with equal x kept in expansion order through the index.
  std::ranges::sort(order, [](const auto& a, const auto& b) {
    return a.second.x != b.second.x ? a.second.x < b.second.x : a.first < b.first;
  });
  // Last to first, so the first in the order ends on top.
  for (auto it = order.rbegin(); it != order.rend(); ++it) draw_sprite(tiles, palettes, it->second, out);
}

video::ShadeFrame draw_screen(const video::TileSet& tiles, std::span<const std::uint8_t> tilemap,
                              const Palettes& palettes, std::span<const SpriteRequest> requests,
                              std::span<const std::uint8_t> sprite_table, int width, int height) {
  video::ShadeFrame out{
      width, height,
      std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, palettes.background[0])};
  draw_background(tiles, tilemap, palettes.background, out);
  draw_sprites(tiles, palettes, requests, sprite_table, out);
  return out;
}

// The colour index of a margin pixel at screen coordinates (u, v) outside the 160 x 144 screen:
// the sides and the sky repeat a checkerboard of cells 0 and 1 of row 0, the ground row repeats
// cells 0 and 1 of row 14, and everything below repeats cell 0 of row 15.
std::uint8_t margin_pixel(const video::TileSet& tiles, std::span<const std::uint8_t> tilemap, int u, int v) {
  const int column = u >> 3;
  const int row = v >> 3;
  // (column + row) & 1 alternates cells 0 and 1 in both directions. Under C++20's arithmetic
  // shift, u = -1 gives column -1 and pixel 7, so the pattern carries on past the screen's left
  // and top edges.
  if (row <= kMarginLastPlainRow) return cell_pixel(tiles, tilemap, (column + row) & 1, 0, u & 7, v & 7);
  if (row == kMarginGroundRow) return cell_pixel(tiles, tilemap, column & 1, kMarginGroundRow, u & 7, v & 7);
  return cell_pixel(tiles, tilemap, 0, kMarginGroundRow + 1, u & 7, v & 7);
}

}  // namespace

std::vector<std::pair<std::size_t, video::OamEntry>> collect_indexed_values(
    std::span<const video::OamEntry> sprites) {
  std::vector<std::pair<std::size_t, video::OamEntry>> out;
  out.reserve(sprites.size());
  for (std::size_t i = 0; i < sprites.size(); ++i) out.emplace_back(i, sprites[i]);
  return out;
}

video::ShadeFrame compose_castle_picture(const video::TileSet& tiles, std::span<const std::uint8_t> tilemap,
                                         std::uint8_t background_palette, std::uint8_t sprite_palette_0,
                                         std::uint8_t sprite_palette_1,
                                         std::span<const SpriteRequest> sprites,
                                         std::span<const std::uint8_t> sprite_table, int width, int height,
                                         bool token_mode) {
  const Palettes palettes{
      video::palette_output_bytes(token_mode, background_palette, video::kBackgroundPalette),
      {video::palette_output_bytes(token_mode, sprite_palette_0, video::kObjectPalette0),
       video::palette_output_bytes(token_mode, sprite_palette_1, video::kObjectPalette1)}};
  // Negative sizes become 0, giving an empty frame.
  width = std::max(width, 0);
  height = std::max(height, 0);
  // 200 x 144 counts as wide, while 160 x 144 or 200 x 100 take the plain, clipped path.
  const bool wide =
      width >= kScreenWidth && height >= kScreenHeight && !(width == kScreenWidth && height == kScreenHeight);
  if (!wide) return draw_screen(tiles, tilemap, palettes, sprites, sprite_table, width, height);

  const video::ShadeFrame screen =
      draw_screen(tiles, tilemap, palettes, sprites, sprite_table, kScreenWidth, kScreenHeight);
  video::ShadeFrame out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
  // Width 200 gives left 20; an odd difference floors, so width 161 puts the extra column on the
  // right.
  const int left = (width - kScreenWidth) / 2;
  const int top = (height - kScreenHeight) / 2;
  for (int y = 0; y < height; ++y) {
    const int v = y - top;
    std::uint8_t* row = out.pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const int u = x - left;
      if (v >= 0 && v < kScreenHeight && u >= 0 && u < kScreenWidth) {
        row[x] = screen.pixels[static_cast<std::size_t>(v) * kScreenWidth + static_cast<std::size_t>(u)];
      } else {
        // Margins use only the background palette and never show sprites.
        row[x] = palettes.background[margin_pixel(tiles, tilemap, u, v)];
      }
    }
  }
  return out;
}

}  // namespace orv2::castle
