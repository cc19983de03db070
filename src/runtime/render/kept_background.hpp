#pragma once

// A background kept from frame to frame: the picture of a window of level points, each point
// stored at its position modulo the window's size. A window that moves by a few pixels draws
// only the rows and columns it newly covers, a changed cell redraws its own 16x16 pixels and a
// changed tile the cells that show it; reading the window back is a copy of whole rows. The
// points are drawn a 16x16 cell at a time from what a CellSource says the cell shows.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/render/shaded_tile_cache.hpp"

namespace orv2::render {

// What one 16x16 cell shows.
struct CellLook {
  enum class Kind : std::uint8_t {
    Fill,   // the fill pixel
    Tiles,  // four tiles
    Bad,    // a metatile outside the table: the picture cannot be drawn from here
  };
  Kind kind = Kind::Fill;
  const std::array<std::uint8_t, 4>* quarters = nullptr;  // top-left, top-right, bottom-left, bottom-right
};

class CellSource {
 public:
  virtual ~CellSource() = default;
  // The cell at column c, row r of 16-pixel cells (either may be negative).
  virtual CellLook look(std::int32_t c, std::int32_t r) const = 0;
};

class KeptBackground {
 public:
  // The picture of the cells comes from `tiles`; Fill cells take (fill_value, colour 0).
  struct Paint {
    const CellSource& cells;
    std::span<const TilePlanes> tiles;
    std::uint8_t fill_value = 0;
  };

  // Forgets the picture; the next move draws the whole window.
  void forget() { drawn_ = false; }
  bool drawn() const { return drawn_; }

  // Moves a window of width x height points (multiples of 16) to origin (x, y), drawing what
  // it newly covers: everything when nothing is drawn, the size changed or the move is as
  // large as the window. False when a Bad cell was met; the picture is then forgotten.
  bool move_to(std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y, const Paint& paint);
  // Whether any point of cell (c, r) lies inside the drawn window.
  bool covers_cell(std::int32_t c, std::int32_t r) const;
  // Redraws the part of cell (c, r) inside the window.
  bool redraw_cell(std::int32_t c, std::int32_t r, const Paint& paint);
  // Redraws every cell of the window that shows one of `tiles`.
  bool redraw_tiles(const std::bitset<ShadedTileCache::kTiles>& tiles, const Paint& paint);

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  // Where level column x and level row y are stored.
  std::int32_t column_of(std::int32_t x) const { return wrap(x, width_); }
  std::int32_t row_of(std::int32_t y) const { return wrap(y, height_); }
  // Stored row `row` (from row_of): width values, or width colour indices.
  const std::uint8_t* values(std::int32_t row) const { return values_.data() + offset(row); }
  const std::uint8_t* colours(std::int32_t row) const { return colours_.data() + offset(row); }

 private:
  static std::int32_t wrap(std::int32_t value, std::int32_t size) {
    const std::int32_t r = value % size;
    return r < 0 ? r + size : r;
  }
  std::size_t offset(std::int32_t row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
  }
  // Draws the level points [x0, x1) x [y0, y1), which lie inside the window.
  bool draw(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, const Paint& paint);

  bool drawn_ = false;
  std::int32_t width_ = 0;  // window size in points, multiples of 16
  std::int32_t height_ = 0;
  std::int32_t x_ = 0;  // window origin, level pixels
  std::int32_t y_ = 0;
  std::vector<std::uint8_t> values_;   // width x height output values
  std::vector<std::uint8_t> colours_;  // width x height colour indices
};

}  // namespace orv2::render
