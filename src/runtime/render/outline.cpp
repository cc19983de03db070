/*
 * Draws outlined blocks of 8 x 8 tiles into view-sized buffers. Each public function sizes a
 * BlockMask with empty_mask and fills it with set_pixels, through a lambda that reads one tile
 * pixel and returns none for background. write_outlined then clips the mask to the view and hands
 * each set cell and each outline cell to a second lambda. Clear cells away from the outline write
 * nothing, so the rest of a buffer keeps what it held and several calls on one buffer add up.
 */
#include "runtime/render/outline.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "core/video/decoded_tile.hpp"

namespace orv2::render {
namespace {

// Width of a source picture in pixels, which band_pixel uses as its row stride.
constexpr int kBandWidth = video::kScreenWidth;

// A block's mask: (columns * 8 + 2) x (rows * 8 + 2) cells, a border of one cell all round.
template <class Value>
struct BlockMask {
  int width = 0;
  int height = 0;
  // Row-major, width * height cells; an empty optional is a clear cell.
  std::vector<std::optional<Value>> cells;
};

template <class Value>
BlockMask<Value> empty_mask(std::span<const TilePlacement> entries) {
  // Size comes from the largest column and row used, not from the entry count: columns 0 and 9
  // give width 10 * 8 + 2 = 82. With no entries the mask is 2 x 2 and clear.
  std::uint32_t columns = 0;
  std::uint32_t rows = 0;
  for (const TilePlacement& e : entries) {
    columns = std::max(columns, e.column + 1);
    rows = std::max(rows, e.row + 1);
  }
  BlockMask<Value> mask;
  mask.width = static_cast<int>(columns) * 8 + 2;
  mask.height = static_cast<int>(rows) * 8 + 2;
  mask.cells.resize(static_cast<std::size_t>(mask.width) * mask.height);
  return mask;
}

// Sets the block's pixels: pixel(entry, c, r) gives the value of a shown pixel, or none for
// background.
template <class Value, class Pixel>
void set_pixels(BlockMask<Value>& mask, std::span<const TilePlacement> entries, std::uint64_t source_limit, Pixel pixel) {
  for (const TilePlacement& e : entries) {
    // Entries whose source is at or past the limit add nothing.
    if (e.source >= source_limit) continue;
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        // A background pixel leaves its cell unchanged. Where entries overlap, a later shown pixel
        // replaces an earlier one, but background never clears it.
        if (const std::optional<Value> v = pixel(e, c, r)) {
          // The + 1 skips the border: column 2 with c 3 gives x 2 * 8 + 1 + 3 = 20.
          const int x = static_cast<int>(e.column) * 8 + 1 + c;
          const int y = static_cast<int>(e.row) * 8 + 1 + r;
          mask.cells[static_cast<std::size_t>(y) * mask.width + x] = v;
        }
      }
    }
  }
}

// Writes every set cell and every outline cell (a clear cell with a set neighbour, shown as
// `outline`) to view position (block_x - 1 + x, block_y - 1 + y) inside the view.
template <class Value, class Write>
void write_outlined(const BlockMask<Value>& mask, int block_x, int block_y, int view_width, int view_height,
                    const Value& outline, Write write) {
  const auto is_set = [&](std::size_t i) { return mask.cells[i].has_value(); };
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      const std::optional<Value>& cell = mask.cells[static_cast<std::size_t>(y) * mask.width + x];
      // Mask cell (0, 0) is the border cell one pixel up and left of (block_x, block_y).
      const int vx = block_x - 1 + x;
      const int vy = block_y - 1 + y;
      // Clipping each cell lets a block lie partly or wholly outside the view, negative positions
      // included.
      if (vx < 0 || vy < 0 || vx >= view_width || vy >= view_height) continue;
      const std::size_t at = static_cast<std::size_t>(vy) * view_width + vx;
      if (cell) {
        write(at, *cell);
      } else if (outline_neighbour(mask.width, mask.height, x, y, is_set)) {
        write(at, outline);
      }
    }
  }
}

// Index of band pixel (c, r) of tile `source`, or none outside the picture.
std::optional<std::size_t> band_pixel(std::uint64_t source, int c, int r, TileBand band, std::size_t pixels) {
  // Tile t starts 8t pixels right of x_base. Source 1, c 0, r 0 in a band at (0, 8) gives x 8 and
  // y 8, so the index is 8 * 160 + 8 = 1288.
  const std::int64_t x = band.x_base + static_cast<std::int64_t>(source) * 8 + c;
  const std::int64_t y = band.y_base + r;
  // An x at or past the width would run into the next row, so it is refused; y is bounded by the
  // index check below.
  if (x < 0 || y < 0 || x >= kBandWidth) return std::nullopt;
  const std::size_t index = static_cast<std::size_t>(y * kBandWidth + x);
  if (index >= pixels) return std::nullopt;
  return index;
}

}  // namespace

void outline_hub_tiles_view(std::span<const TilePlacement> entries, std::uint64_t source_limit, int block_x,
                            int block_y, int view_width, int view_height, std::vector<OverlayCell>& view_cells,
                            std::span<const std::uint8_t> source, TileBand band, std::uint8_t background) {
  BlockMask<std::uint8_t> mask = empty_mask<std::uint8_t>(entries);
  set_pixels<std::uint8_t>(mask, entries, source_limit,
                           [&](const TilePlacement& e, int c, int r) -> std::optional<std::uint8_t> {
                             const auto i = band_pixel(e.source, c, r, band, source.size());
                             if (!i || source[*i] == background) return std::nullopt;
                             return source[*i];
                           });
  // Negative view sizes count as 0. resize keeps the existing cells and only grows a short buffer.
  view_cells.resize(static_cast<std::size_t>(std::max(view_width, 0)) * std::max(view_height, 0));
  // The outline is drawn in the background value, marked set.
  write_outlined(mask, block_x, block_y, view_width, view_height, background,
                 [&](std::size_t at, std::uint8_t v) { view_cells[at] = {1, v}; });
}

void outline_hub_tiles(std::span<const TilePlacement> entries, std::uint64_t source_limit, int block_x, int block_y,
                       int view_width, int view_height, std::vector<OverlayPixel>& view_cells,
                       std::span<const std::uint8_t> source, TileBand band, std::uint8_t background) {
  // Copies the byte into all three, so a pixel counts as background only when its three bytes each
  // equal it.
  outline_hub_tiles(entries, source_limit, block_x, block_y, view_width, view_height, view_cells, source, band,
                    std::array<std::uint8_t, 3>{background, background, background});
}

void outline_hub_tiles(std::span<const TilePlacement> entries, std::uint64_t source_limit, int block_x, int block_y,
                       int view_width, int view_height, std::vector<OverlayPixel>& view_cells,
                       std::span<const std::uint8_t> source, TileBand band, std::array<std::uint8_t, 3> background) {
  using Pixel = std::array<std::uint8_t, 3>;
  BlockMask<Pixel> mask = empty_mask<Pixel>(entries);
  set_pixels<Pixel>(mask, entries, source_limit, [&](const TilePlacement& e, int c, int r) -> std::optional<Pixel> {
    // band_pixel counts pixels, so the limit is the byte count divided by 3; pixel i occupies
    // bytes 3i to 3i + 2.
    const auto i = band_pixel(e.source, c, r, band, source.size() / 3);
    if (!i) return std::nullopt;
    const Pixel p = {source[*i * 3], source[*i * 3 + 1], source[*i * 3 + 2]};
    if (p == background) return std::nullopt;
    return p;
  });
  view_cells.resize(static_cast<std::size_t>(std::max(view_width, 0)) * std::max(view_height, 0));
  write_outlined(mask, block_x, block_y, view_width, view_height, background,
                 [&](std::size_t at, const Pixel& p) { view_cells[at] = {1, p}; });
}

void outline_scenery_tiles(std::span<const TilePlacement> entries, std::span<const std::uint8_t> row, int block_x,
                           int block_y, int view_width, int view_height, std::vector<std::uint8_t>& mask_out,
                           std::span<const std::uint8_t> tile_block, std::uint8_t palette) {
  BlockMask<std::uint8_t> mask = empty_mask<std::uint8_t>(entries);
  // Passing row.size() as the source limit keeps row[e.source] in range.
  set_pixels<std::uint8_t>(mask, entries, row.size(), [&](const TilePlacement& e, int c, int r) -> std::optional<std::uint8_t> {
    const std::size_t offset = video::tile_offset_8800(row[e.source]);
    // A tile that would run past the tile block counts as background.
    if (offset + video::kTileBytes > tile_block.size()) return std::nullopt;
    // A tile row is two bytes, low bit plane first, then the high plane. Bit 7 - c puts column 0
    // at the top bit, and two set bits give colour 3.
    const std::uint8_t low = tile_block[offset + 2 * r];
    const std::uint8_t high = tile_block[offset + 2 * r + 1];
    const int bit = 7 - c;
    const auto colour = static_cast<std::uint8_t>(((low >> bit) & 1) | (((high >> bit) & 1) << 1));
    if (video::palette_shade_number(palette, colour) == 0) return std::nullopt;
    return std::uint8_t{1};
  });
  mask_out.resize(static_cast<std::size_t>(std::max(view_width, 0)) * std::max(view_height, 0));
  // Set pixels and outlines both become 1, and nothing is cleared, so two groups can be marked
  // into one mask.
  write_outlined(mask, block_x, block_y, view_width, view_height, std::uint8_t{1},
                 [&](std::size_t at, std::uint8_t) { mask_out[at] = 1; });
}

}  // namespace orv2::render
