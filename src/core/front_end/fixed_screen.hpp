#pragma once

// Fixed console screens such as the title and the file select: a block of tile data and a
// 32 x 32 tile map drawn with one palette byte and no scrolling, and the rules by which such a
// 160 x 144 screen is extended into the margins of a wider or taller view.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/video/decoded_tile.hpp"
#include "core/video/picture.hpp"

namespace orv2::front_end {

inline constexpr std::size_t kScreenVramBytes = 6144;    // tile data of console 0x8000..0x97FF
inline constexpr std::size_t kScreenTilemapBytes = 1024;  // 32 rows of 32 tile ids
inline constexpr std::uint8_t kFixedScreenPalette = 0xE4;  // colour index c shows shade c

// How a tile id finds its 16 bytes of tile data.
enum class TileAddressing {
  Signed,    // ids 0..127 at 0x9000 + 16 id, ids 128..255 at 0x8800 + 16 (id - 128)
  Unsigned,  // every id at 0x8000 + 16 id
};

// The colour indices of tile ids first..=last, in order (nothing when first > last). A tile
// whose 16 bytes do not all lie inside the tile data decodes as 64 zeros.
std::vector<video::DecodedTile> decode_tile_range(std::span<const std::uint8_t> tile_data, std::uint8_t first,
                                                  std::uint8_t last, TileAddressing addressing);

// A width x height picture of the screen scrolled by (scroll_x, scroll_y), wrapping at 256
// pixels. Fails with "background VRAM is {} bytes, expected {}" for tile data shorter than 6144
// bytes, then with "background map is {} bytes, expected {}" for a tile map shorter than 1024.
// Token mode writes the shade numbers 0..3 (background palette tokens) instead of grey bytes.
std::expected<video::ShadeFrame, std::string> compose_screen(std::span<const std::uint8_t> tile_data,
                                                             std::span<const std::uint8_t> tile_map,
                                                             std::uint8_t palette, std::uint8_t scroll_x,
                                                             std::uint8_t scroll_y, int width, int height,
                                                             TileAddressing addressing, bool token_mode);

// The cell a margin pixel repeats: a tile-map column and row and the pixel row inside it.
struct MarginSource {
  int column = 0;     // 0..31
  int row = 0;        // 0..17
  int pixel_row = 0;  // 0..7

  bool operator==(const MarginSource&) const = default;
};

// Which screen cell a margin cell shows. Column and row are the margin cell's, relative to the
// screen's top-left cell, and may lie outside 0..19 and 0..17; the pixel row is 0..7.
using MarginRule = MarginSource (*)(std::span<const std::uint8_t> tile_map, int column, int row,
                                    int pixel_row);

// A checkerboard of the top row's first two cells at the sides and above; below the screen,
// the last pixel line of cell (0, 17).
MarginSource title_margin_rule(std::span<const std::uint8_t> tile_map, int column, int row, int pixel_row);
// The top-left 2 x 2 cells everywhere, except straight above and below the screen, where an edge
// cell that differs from the edge row's cell 0 or 1 of its parity is extended as a column.
MarginSource file_select_margin_rule(std::span<const std::uint8_t> tile_map, int column, int row,
                                     int pixel_row);
// The castle's sky checkerboard above row 14, row 14's first two cells on it, row 15 below.
MarginSource castle_margin_rule(std::span<const std::uint8_t> tile_map, int column, int row, int pixel_row);

// A width x height view with `base` (the screen composed at 160 x 144) at (left, top) and the
// rest filled by `rule` from the screen's tiles through the palette byte.
video::ShadeFrame compose_wide_screen(const video::ShadeFrame& base, std::span<const std::uint8_t> tile_data,
                                      std::span<const std::uint8_t> tile_map, std::uint8_t palette,
                                      TileAddressing addressing, int width, int height, int left, int top,
                                      bool token_mode, MarginRule rule);

// Where a fixed screen lies in a view that gets margins.
struct ScreenPlacement {
  int left = 0;  // (width - 160) / 2
  int top = 0;   // (height - 144) / 2

  bool operator==(const ScreenPlacement&) const = default;
};

// None for a view narrower than 160, lower than 144 or exactly 160 x 144: such a view shows the
// screen from its top-left corner at the view's own size. Any other view centres the screen.
std::optional<ScreenPlacement> wide_screen_placement(int width, int height);

// A width x height picture of the darkest shade, which a fixed screen shows when its graphics
// cannot be composed.
video::ShadeFrame darkest_picture(int width, int height, bool token_mode);

}  // namespace orv2::front_end
