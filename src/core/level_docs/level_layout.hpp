#pragma once

// A level's metatile grid: one metatile id per cell, 16x16 cells per screen, stored row by row
// over the whole layout.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orv2::level_docs {

struct LayoutGeometry {
  std::uint16_t width = 0;          // screens across
  std::uint16_t height = 0;         // screens down
  std::uint16_t coord_mask = 0;     // pixel coordinate & mask, >> 8, gives a screen column/row
  std::uint16_t vertical_wrap = 0;  // 1 for layouts read from bytes, 0 for recipe-made ones

  bool operator==(const LayoutGeometry&) const = default;
};

// The geometry of every layout the asset folder holds: 16 x 3 screens.
inline constexpr LayoutGeometry kFileLayoutGeometry{16, 3, 0x0FFF, 1};
inline constexpr std::size_t kFileLayoutBytes = 0x3000;  // 256 x 48 cells
inline constexpr std::size_t kCellsPerScreen = 256;      // 16 x 16

class LevelLayout {
 public:
  LevelLayout() = default;

  // A 16 x 3-screen layout holding a copy of exactly 12288 bytes.
  static std::expected<LevelLayout, std::string> from_bytes(std::span<const std::uint8_t> bytes);
  // A layout of any geometry; the cells must number width x height x 256.
  static std::expected<LevelLayout, std::string> from_cells(LayoutGeometry geometry,
                                                            std::vector<std::uint8_t> cells);

  const LayoutGeometry& geometry() const { return geometry_; }
  const std::vector<std::uint8_t>& cells() const { return cells_; }
  // Cells per row: width x 16.
  std::size_t row_length() const { return std::size_t{geometry_.width} * 16; }
  // Rows: height x 16.
  std::size_t row_count() const { return std::size_t{geometry_.height} * 16; }
  // Cell (column, row), at row x row_length + column; the caller keeps it inside the grid.
  std::uint8_t cell(std::size_t column, std::size_t row) const { return cells_[row * row_length() + column]; }

  bool operator==(const LevelLayout&) const = default;

 private:
  LevelLayout(LayoutGeometry geometry, std::vector<std::uint8_t> cells)
      : geometry_(geometry), cells_(std::move(cells)) {}

  LayoutGeometry geometry_{};
  std::vector<std::uint8_t> cells_;
};

}  // namespace orv2::level_docs
