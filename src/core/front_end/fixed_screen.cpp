/*
 * Composes background pictures from a VRAM tile block and a tile map with 32 columns, and frames a
 * fixed-size screen picture inside a larger view. Tile ids are turned into byte offsets by
 * tile_data_offset under either addressing mode. compose_screen samples the map with a scroll that
 * wraps at 256. compose_wide_screen copies the base picture into the view at (left, top) and fills
 * every other pixel from map cells chosen by a MarginRule, in view cells relative to the screen.
 * wide_screen_placement centres the screen, and darkest_picture is the fallback fill.
 */
#include "core/front_end/fixed_screen.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace orv2::front_end {
namespace {

// 32 columns of 8 pixels make 256 pixels, the same width at which the uint8_t scroll coordinates
// wrap.
constexpr int kTilemapColumns = 32;

// Offset of a tile id's 16 bytes in a block that starts at console 0x8000.
std::size_t tile_data_offset(std::uint8_t id, TileAddressing addressing) {
  // Under signed addressing, ids 0x80..0xFF keep their unsigned offsets, while ids 0x00..0x7F move
  // up by 0x1000. For example, id 0x05 is at 0x1050 and id 0x85 at 0x850.
  if (addressing == TileAddressing::Unsigned || id >= 0x80) return std::size_t{id} * video::kTileBytes;
  return 0x1000 + std::size_t{id} * video::kTileBytes;  // 0x9000 + 16 id
}

std::uint8_t map_byte(std::span<const std::uint8_t> tile_map, std::size_t index) {
  // An index past the end of the map reads as tile 0.
  return index < tile_map.size() ? tile_map[index] : 0;
}

// Division and remainder rounding toward minus infinity, for margin cells left of and above
// the screen.
int floor_div8(int v) {
  // Examples: floor_div8(-1) = -(8 / 8) = -1, floor_div8(-8) = -(15 / 8) = -1, and floor_div8(-9)
  // = -2. Together with floor_mod8, -1 becomes cell -1 at pixel 7.
  return v >= 0 ? v / 8 : -((7 - v) / 8);
}
int floor_mod8(int v) {
  return v - 8 * floor_div8(v);
}

video::ShadeFrame blank_frame(int width, int height) {
  video::ShadeFrame frame;
  // Negative sizes give an empty frame rather than a negative allocation.
  frame.width = std::max(width, 0);
  frame.height = std::max(height, 0);
  frame.pixels.assign(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height), 0);
  return frame;
}

}  // namespace

std::vector<video::DecodedTile> decode_tile_range(std::span<const std::uint8_t> tile_data, std::uint8_t first,
                                                  std::uint8_t last, TileAddressing addressing) {
  std::vector<video::DecodedTile> tiles;
  // first > last returns no tiles. The loop counter is unsigned, not uint8_t, so a range ending at
  // 255 still stops.
  if (first > last) return tiles;
  tiles.reserve(std::size_t{last} - first + 1);
  for (unsigned id = first; id <= last; ++id) {
    const std::size_t offset = tile_data_offset(static_cast<std::uint8_t>(id), addressing);
    // A tile whose 16 bytes do not fit in tile_data becomes a default-constructed DecodedTile, so
    // indices stay aligned with ids.
    if (offset + video::kTileBytes > tile_data.size()) {
      tiles.push_back(video::DecodedTile{});
    } else {
      tiles.push_back(video::decode_tile(tile_data.subspan(offset).first<video::kTileBytes>()));
    }
  }
  return tiles;
}

std::expected<video::ShadeFrame, std::string> compose_screen(std::span<const std::uint8_t> tile_data,
                                                             std::span<const std::uint8_t> tile_map,
                                                             std::uint8_t palette, std::uint8_t scroll_x,
                                                             std::uint8_t scroll_y, int width, int height,
                                                             TileAddressing addressing, bool token_mode) {
  // Both sizes are checked before any map or tile index is read. Each error names the actual size
  // and the expected size.
  if (tile_data.size() < kScreenVramBytes) {
    return std::unexpected(
        fmt::format("background VRAM is {} bytes, expected {}", tile_data.size(), kScreenVramBytes));
  }
  if (tile_map.size() < kScreenTilemapBytes) {
    return std::unexpected(
        fmt::format("background map is {} bytes, expected {}", tile_map.size(), kScreenTilemapBytes));
  }
  const auto tiles = decode_tile_range(tile_data, 0, 255, addressing);
  const video::ShadePalette out = video::palette_output_bytes(token_mode, palette, video::kBackgroundPalette);
  video::ShadeFrame frame = blank_frame(width, height);
  std::uint8_t* pixel = frame.pixels.data();
  for (int y = 0; y < frame.height; ++y) {
    // The uint8_t cast wraps the scrolled coordinate: scroll_y 250 with y 10 gives map_y 4, which
    // is map row 0, pixel row 4.
    const auto map_y = static_cast<std::uint8_t>(scroll_y + y);
    const std::uint8_t* map_row = tile_map.data() + (map_y / 8) * kTilemapColumns;
    const std::size_t tile_row = std::size_t{map_y % 8u} * 8;
    for (int x = 0; x < frame.width; ++x) {
      const auto map_x = static_cast<std::uint8_t>(scroll_x + x);
      *pixel++ = out[tiles[map_row[map_x / 8]][tile_row + map_x % 8u]];
    }
  }
  return frame;
}

MarginSource title_margin_rule(std::span<const std::uint8_t>, int column, int row, int pixel_row) {
  // Cell rows below 16 show map row 17. Row 17 keeps its own pixel rows, and every lower row
  // repeats pixel row 7. Above that, including rows above the screen, the margin is a checkerboard
  // of map cells 0 and 1 of row 0.
  if (row > 16) return {0, 17, row == 17 ? pixel_row : 7};
  return {(column ^ row) & 1, 0, pixel_row};
}

MarginSource file_select_margin_rule(std::span<const std::uint8_t> tile_map, int column, int row,
                                     int pixel_row) {
  // For the screen's 20 columns, margins above use map row 0 and margins below use row 17. Where
  // that edge row's tile differs from the tile at column & 1 of the same row, the edge tile itself
  // is carried into the margin. Otherwise, and for all columns outside 0..19, the margin repeats
  // the 2 x 2 block of cells (0..1, 0..1).
  if (column >= 0 && column <= 19) {
    const int edge = row < 0 ? 0 : 17;
    const std::size_t edge_row = static_cast<std::size_t>(edge) * kTilemapColumns;
    if (map_byte(tile_map, edge_row + static_cast<std::size_t>(column)) !=
        map_byte(tile_map, edge_row + static_cast<std::size_t>(column & 1))) {
      return {column, edge, pixel_row};
    }
  }
  return {column & 1, row & 1, pixel_row};
}

MarginSource castle_margin_rule(std::span<const std::uint8_t>, int column, int row, int pixel_row) {
  // Rows up to 13 are a checkerboard from row 0, row 14 alternates cells 0 and 1 of row 14, and
  // every row below uses cell (0, 15).
  if (row <= 13) return {(column ^ row) & 1, 0, pixel_row};
  if (row == 14) return {column & 1, 14, pixel_row};
  return {0, 15, pixel_row};
}

video::ShadeFrame compose_wide_screen(const video::ShadeFrame& base, std::span<const std::uint8_t> tile_data,
                                      std::span<const std::uint8_t> tile_map, std::uint8_t palette,
                                      TileAddressing addressing, int width, int height, int left, int top,
                                      bool token_mode, MarginRule rule) {
  // All 256 tiles are decoded once up front, because margin pixels may reference any id in the
  // map.
  const auto tiles = decode_tile_range(tile_data, 0, 255, addressing);
  const video::ShadePalette out = video::palette_output_bytes(token_mode, palette, video::kBackgroundPalette);
  video::ShadeFrame frame = blank_frame(width, height);
  std::uint8_t* pixel = frame.pixels.data();
  for (int vy = 0; vy < frame.height; ++vy) {
    const int y = vy - top;
    const bool screen_row = y >= 0 && y < video::kScreenHeight;
    for (int vx = 0; vx < frame.width; ++vx, ++pixel) {
      const int x = vx - left;
      if (screen_row && x >= 0 && x < video::kScreenWidth) {
        const std::size_t at = static_cast<std::size_t>(y) * video::kScreenWidth + static_cast<std::size_t>(x);
        *pixel = at < base.pixels.size() ? base.pixels[at] : out[0];
        continue;
      }
      // Margin coordinates are relative to the screen's top-left corner, so x -3 is cell column
      // -1, pixel column 5.
      const MarginSource source = rule(tile_map, floor_div8(x), floor_div8(y), floor_mod8(y));
      const std::uint8_t id =
          map_byte(tile_map, static_cast<std::size_t>(source.column + source.row * kTilemapColumns));
      *pixel = out[tiles[id][static_cast<std::size_t>(source.pixel_row * 8 + floor_mod8(x))]];
    }
  }
  return frame;
}

std::optional<ScreenPlacement> wide_screen_placement(int width, int height) {
  if (width < video::kScreenWidth || height < video::kScreenHeight) return std::nullopt;
  if (width == video::kScreenWidth && height == video::kScreenHeight) return std::nullopt;
  // The leftover space is split evenly: 224 x 176 gives left 32 and top 16, and odd leftovers
  // round the offset down.
  return ScreenPlacement{(width - video::kScreenWidth) / 2, (height - video::kScreenHeight) / 2};
}

video::ShadeFrame darkest_picture(int width, int height, bool token_mode) {
  video::ShadeFrame frame = blank_frame(width, height);
  // Every pixel is set to the output for shade index 3.
  std::fill(frame.pixels.begin(), frame.pixels.end(), video::shade_of_index(token_mode, 3));
  return frame;
}

}  // namespace orv2::front_end
