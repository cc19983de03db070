#include "runtime/render/kept_background.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace orv2::render {
namespace {

constexpr std::int32_t kCell = 16;

// The first pixel of the cell holding pixel p (an arithmetic shift floors negative values).
std::int32_t cell_start(std::int32_t p) {
  return (p >> 4) * kCell;
}

// Byte masks of the parts [first, first + count) of 8 bytes, in memory order.
constexpr std::array<std::array<std::uint64_t, 9>, 8> kPartMasks = [] {
  std::array<std::array<std::uint64_t, 9>, 8> masks{};
  for (std::size_t first = 0; first < 8; ++first) {
    for (std::size_t count = 0; first + count <= 8; ++count) {
      std::array<std::uint8_t, 8> bytes{};
      for (std::size_t k = first; k < first + count; ++k) {
        bytes[k] = 0xFF;
      }
      masks[first][count] = std::bit_cast<std::uint64_t>(bytes);
    }
  }
  return masks;
}();

// Copies bytes [first, first + count) of the 8 at `source` to the same places of the 8 at
// `target`: whole 8-byte words, merged through a mask when the part is narrower.
void copy_tile_row_part(std::uint8_t* target, const std::uint8_t* source, std::size_t first, std::size_t count) {
  if (count == 8) {
    std::memcpy(target, source, 8);
    return;
  }
  std::uint64_t from = 0;
  std::uint64_t to = 0;
  std::memcpy(&from, source, 8);
  std::memcpy(&to, target, 8);
  const std::uint64_t mask = kPartMasks[first][count];
  to = (to & ~mask) | (from & mask);
  std::memcpy(target, &to, 8);
}

}  // namespace

bool KeptBackground::draw(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, const Paint& paint) {
  // A Fill cell's row: the fill value in colour 0.
  std::array<std::uint8_t, 8> fill_values{};
  fill_values.fill(paint.fill_value);
  static constexpr std::array<std::uint8_t, 8> kFillColours{};
  for (std::int32_t cy = cell_start(y0); cy < y1; cy += kCell) {
    const std::int32_t top = std::max(y0, cy);
    const std::int32_t bottom = std::min(y1, cy + kCell);
    for (std::int32_t cx = cell_start(x0); cx < x1; cx += kCell) {
      const std::int32_t left = std::max(x0, cx);
      const std::int32_t right = std::min(x1, cx + kCell);
      const CellLook look = paint.cells.look(cx >> 4, cy >> 4);
      if (look.kind == CellLook::Kind::Bad) {
        drawn_ = false;
        return false;
      }
      // A window whose size is a multiple of 16 never splits a cell: its 16 stored columns are
      // consecutive, and so are its 16 stored rows.
      const std::size_t column = static_cast<std::size_t>(column_of(cx));
      const std::int32_t first_row = row_of(top) - top;
      // The cell's two 8-pixel halves, each the part [first, first + count) of a tile row.
      std::array<std::size_t, 2> first{};
      std::array<std::size_t, 2> count{};
      for (std::size_t h = 0; h < 2; ++h) {
        const std::int32_t from = std::max(left, cx + 8 * static_cast<std::int32_t>(h));
        const std::int32_t to = std::min(right, cx + 8 * static_cast<std::int32_t>(h) + 8);
        first[h] = static_cast<std::size_t>(std::max(from - cx - 8 * static_cast<std::int32_t>(h), 0));
        count[h] = static_cast<std::size_t>(std::max(to - from, 0));
      }
      const bool fill = look.kind == CellLook::Kind::Fill;
      // By tile: the cell's upper and lower tile rows, each in its left and right half.
      for (std::int32_t band = 0; band < 2; ++band) {
        const std::int32_t band_top = std::max(top, cy + 8 * band);
        const std::int32_t band_bottom = std::min(bottom, cy + 8 * band + 8);
        for (std::size_t h = 0; h < 2 && band_top < band_bottom; ++h) {
          if (count[h] == 0) {
            continue;
          }
          const TilePlanes* const tile =
              fill ? nullptr : &paint.tiles[(*look.quarters)[static_cast<std::size_t>(band) * 2 + h]];
          const std::size_t step = fill ? 0 : 8;  // source bytes from one row to the next
          const std::uint8_t* source_values = fill ? fill_values.data() : tile->values.data() + (band_top & 7) * 8;
          const std::uint8_t* source_colours = fill ? kFillColours.data() : tile->colours.data() + (band_top & 7) * 8;
          for (std::int32_t y = band_top; y < band_bottom; ++y) {
            const std::size_t at = offset(first_row + y) + column + 8 * h;
            copy_tile_row_part(values_.data() + at, source_values, first[h], count[h]);
            copy_tile_row_part(colours_.data() + at, source_colours, first[h], count[h]);
            source_values += step;
            source_colours += step;
          }
        }
      }
    }
  }
  return true;
}

bool KeptBackground::move_to(std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y,
                             const Paint& paint) {
  const std::int32_t dx = x - x_;
  const std::int32_t dy = y - y_;
  const bool whole = !drawn_ || width != width_ || height != height_ || std::abs(dx) >= width ||
                     std::abs(dy) >= height;
  if (whole) {
    width_ = width;
    height_ = height;
    const auto points = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    values_.resize(points);
    colours_.resize(points);
  }
  const std::int32_t old_x = x_;
  const std::int32_t old_y = y_;
  x_ = x;
  y_ = y;
  drawn_ = true;
  if (whole) {
    return draw(x, y, x + width, y + height, paint);
  }
  // The columns, then the rows, that the window newly covers.
  if (dx > 0 && !draw(old_x + width, y, x + width, y + height, paint)) {
    return false;
  }
  if (dx < 0 && !draw(x, y, old_x, y + height, paint)) {
    return false;
  }
  if (dy > 0 && !draw(x, old_y + height, x + width, y + height, paint)) {
    return false;
  }
  if (dy < 0 && !draw(x, y, x + width, old_y, paint)) {
    return false;
  }
  return true;
}

bool KeptBackground::covers_cell(std::int32_t c, std::int32_t r) const {
  const std::int64_t left = std::int64_t{c} * kCell;
  const std::int64_t top = std::int64_t{r} * kCell;
  return drawn_ && left + kCell > x_ && left < std::int64_t{x_} + width_ && top + kCell > y_ &&
         top < std::int64_t{y_} + height_;
}

bool KeptBackground::redraw_cell(std::int32_t c, std::int32_t r, const Paint& paint) {
  const std::int32_t x0 = std::max(c * kCell, x_);
  const std::int32_t x1 = std::min(c * kCell + kCell, x_ + width_);
  const std::int32_t y0 = std::max(r * kCell, y_);
  const std::int32_t y1 = std::min(r * kCell + kCell, y_ + height_);
  if (!drawn_ || x0 >= x1 || y0 >= y1) {
    return true;
  }
  return draw(x0, y0, x1, y1, paint);
}

bool KeptBackground::redraw_tiles(const std::bitset<ShadedTileCache::kTiles>& tiles, const Paint& paint) {
  if (!drawn_ || tiles.none()) {
    return true;
  }
  for (std::int32_t cy = cell_start(y_); cy < y_ + height_; cy += kCell) {
    for (std::int32_t cx = cell_start(x_); cx < x_ + width_; cx += kCell) {
      const CellLook look = paint.cells.look(cx >> 4, cy >> 4);
      if (look.kind == CellLook::Kind::Bad) {
        drawn_ = false;
        return false;
      }
      if (look.kind != CellLook::Kind::Tiles) {
        continue;
      }
      const std::array<std::uint8_t, 4>& q = *look.quarters;
      if ((tiles[q[0]] || tiles[q[1]] || tiles[q[2]] || tiles[q[3]]) && !redraw_cell(cx >> 4, cy >> 4, paint)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace orv2::render
