#pragma once

// Tiles with the frame's palette already applied, so that pictures are drawn by copying spans
// of up to eight pixels of a tile row instead of looking up every pixel.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

#include "core/video/decoded_tile.hpp"
#include "core/video/picture.hpp"
#include "runtime/render/layers.hpp"

namespace orv2::render {

// A decoded tile as background-form pixels (output value, colour index). Each row is padded
// to 16 pixels so that any 8-pixel span starting in a row can be copied as one fixed block.
struct ShadedTile {
  static constexpr int kRowStride = 16;
  std::array<LayerPixel, 8 * kRowStride> cells{};  // row r at 16r; 16r + 8 .. 16r + 15 padding

  const LayerPixel* row(int r) const { return cells.data() + r * kRowStride; }
  LayerPixel pixel(int x, int y) const { return row(y)[x]; }
};

// Applies `palette` to every tile; `out` keeps its storage from frame to frame.
void shade_tiles(std::span<const video::DecodedTile> tiles, const video::ShadePalette& palette,
                 std::vector<ShadedTile>& out);

// Decodes and shades tile numbers first..last-1 of a block whose byte 0 is console address
// 0x8800, in one pass (the same tiles as decode_tiles_8800 followed by shade_tiles): a tile
// not wholly inside the block is blank, colour 0.
void shade_tiles_8800(std::span<const std::uint8_t> block, std::uint16_t first, std::uint16_t last,
                      const video::ShadePalette& palette, std::vector<ShadedTile>& out);

// Fills a whole bordered background row from a row of tile indices: element i of the row
// (view column i - border) shows pixel (i - border + scroll_x) & 7 of tile
// tile_of_column((i - border + scroll_x) >> 3), row tile_row. The callback is asked once per
// tile column; an index beyond `tiles` leaves that span as it was.
template <class TileOfColumn>
void draw_tile_row(std::span<LayerPixel> row, int border, int scroll_x, int tile_row,
                   const std::vector<ShadedTile>& tiles, TileOfColumn tile_of_column) {
  const int width = static_cast<int>(row.size());
  LayerPixel* const out = row.data();
  int x = 0;
  while (x < width) {
    const int level_x = x - border + scroll_x;
    const int first = level_x & 7;
    const int count = 8 - first;
    const std::size_t tile = tile_of_column(level_x >> 3);
    if (tile < tiles.size()) {
      const LayerPixel* source = tiles[tile].row(tile_row) + first;
      if (x + 8 <= width) {
        // Eight pixels at once; those past this span are written again by the next one.
        std::memcpy(out + x, source, 8 * sizeof(LayerPixel));
      } else {
        std::copy_n(source, std::min(count, width - x), out + x);
      }
    }
    x += count;
  }
}

}  // namespace orv2::render
