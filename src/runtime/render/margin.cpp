/*
 * Builds a grid of 16-pixel scenery cells covering the camera's view plus a pad on every side,
 * then overlays level metatile overrides onto it. collect_view_metatiles_into places the grid from
 * camera_origin and fills the base layer from the scenery canvas, and it resets the override
 * layer. apply_margin_overrides_in_place must therefore run after it; it maps each override's
 * linear level cell to a grid cell, keeps the first override per cell and hides scenery there.
 */
#include "runtime/render/margin.hpp"

#include <algorithm>

namespace orv2::render {
namespace {

constexpr int kCellShift = 4;  // 16-pixel cells

// Floor division by 16 (an arithmetic shift rounds toward negative infinity).
std::int32_t cell_of(std::int32_t pixel) {
  // Pixel -1 gives cell -1, -16 gives -1, and -17 gives -2.
  return pixel >> kCellShift;
}

}  // namespace

// Converts absolute cell coordinates to a row-major offset in base and overrides, or nullopt when
// the cell lies outside the collected area.
std::optional<std::size_t> MarginGrid::index(std::int32_t column, std::int32_t row) const {
  const std::int32_t c = column - first_column;
  const std::int32_t r = row - first_row;
  if (c < 0 || r < 0 || c >= columns || r >= rows) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c);
}

void collect_view_metatiles_into(ViewGeometry view, std::uint16_t camera_x, std::uint16_t camera_y,
                                 std::int32_t view_y_bias, const camera::CameraBounds& bounds,
                                 std::int32_t pad, const scenery::SceneryCanvas& scenery, MarginGrid& out) {
  const ViewPoint origin = camera_origin(view, camera_x, camera_y, view_y_bias, bounds);
  out.view = view;
  out.origin_x = origin.x;
  out.origin_y = origin.y;
  // With origin x 100, pad 8 and width 160, the first column is cell_of(92) = 5 and the last is
  // cell_of(267) = 16, so there are 12 columns.
  out.first_column = cell_of(origin.x - pad);
  out.first_row = cell_of(origin.y - pad);
  out.columns = cell_of(origin.x + view.width + pad - 1) - out.first_column + 1;
  out.rows = cell_of(origin.y + view.height + pad - 1) - out.first_row + 1;
  // Level sizes are truncated to whole cells.
  out.level_columns = bounds.level_width / 16;
  out.level_rows = bounds.level_height / 16;
  const std::size_t cells = static_cast<std::size_t>(out.columns) * static_cast<std::size_t>(out.rows);
  out.base.resize(cells);
  // Base is fully rewritten below, while overrides must be emptied because the apply step only
  // fills cells.
  out.overrides.assign(cells, MarginCell{});
  std::size_t i = 0;
  for (std::int32_t r = 0; r < out.rows; ++r) {
    for (std::int32_t c = 0; c < out.columns; ++c, ++i) {
      const std::optional<std::uint8_t> block = scenery.get(out.first_column + c, out.first_row + r);
      out.base[i] = block ? MarginCell{true, *block} : MarginCell{};
    }
  }
}

MarginGrid collect_view_metatiles(ViewGeometry view, std::uint16_t camera_x, std::uint16_t camera_y,
                                  std::int32_t view_y_bias, const camera::CameraBounds& bounds,
                                  std::int32_t pad, const scenery::SceneryCanvas& scenery) {
  MarginGrid grid;
  collect_view_metatiles_into(view, camera_x, camera_y, view_y_bias, bounds, pad, scenery, grid);
  return grid;
}

void apply_margin_overrides_in_place(MarginGrid& grid, std::span<const player::MetatileOverride> overrides) {
  // Zero columns would divide by zero below.
  if (grid.level_columns <= 0) {
    return;  // no level row to place a record on
  }
  const auto level_columns = static_cast<std::uint32_t>(grid.level_columns);
  for (const player::MetatileOverride& record : overrides) {
    // Cells are row-major over the level width: with 40 columns, cell 85 is row 2, column 5.
    const std::uint32_t row = record.cell / level_columns;
    const std::uint32_t column = record.cell % level_columns;
    // Rows past the level are dropped; the column is always in range because of the modulo.
    if (row >= static_cast<std::uint32_t>(std::max(grid.level_rows, 0))) {
      continue;
    }
    const std::optional<std::size_t> at =
        grid.index(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row));
    if (!at) {
      continue;
    }
    // The first record for a cell wins, and later duplicates leave it unchanged.
    if (!grid.overrides[*at].present) {
      grid.overrides[*at] = MarginCell{true, record.metatile};
    }
    grid.base[*at].present = false;  // scenery never shows over a changed level cell
  }
}

MarginGrid apply_margin_overrides(MarginGrid grid, std::span<const player::MetatileOverride> overrides) {
  apply_margin_overrides_in_place(grid, overrides);
  return grid;
}

}  // namespace orv2::render
