#pragma once

// The metatile cells around a view of a level: the level's scenery for every 16x16 cell that
// the view and a pad around it touch, with the cells the level changed during play laid over
// them, so that wide views show scenery beside the level but never over a changed cell.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/player/player_sim.hpp"
#include "core/scenery/scenery_canvas.hpp"
#include "runtime/render/view.hpp"

namespace orv2::render {

// One cell of a margin grid.
struct MarginCell {
  bool present = false;
  std::uint8_t metatile = 0;
  friend bool operator==(const MarginCell&, const MarginCell&) = default;
};

struct MarginGrid {
  std::vector<MarginCell> base;       // scenery cells, row-major, `columns` per row
  std::vector<MarginCell> overrides;  // changed level cells, same layout; all absent at first
  ViewGeometry view;                  // the view size
  std::int32_t origin_x = 0;          // view origin, level pixels
  std::int32_t origin_y = 0;
  std::int32_t first_column = 0;  // cell column of element 0 of each row (16-pixel cells)
  std::int32_t first_row = 0;     // cell row of the first row
  std::int32_t columns = 0;       // cells per row
  std::int32_t rows = 0;
  std::int32_t level_columns = 0;  // level width / 16
  std::int32_t level_rows = 0;     // level height / 16

  // The cell at (column, row) of the level's cell grid; none outside the grid.
  std::optional<std::size_t> index(std::int32_t column, std::int32_t row) const;
};

// The cells from floor((origin - pad) / 16) to floor((origin + extent + pad - 1) / 16) on each
// axis, the origin being the camera origin of the view; base cells from the scenery.
MarginGrid collect_view_metatiles(ViewGeometry view, std::uint16_t camera_x, std::uint16_t camera_y,
                                  std::int32_t view_y_bias, const camera::CameraBounds& bounds,
                                  std::int32_t pad, const scenery::SceneryCanvas& scenery);
void collect_view_metatiles_into(ViewGeometry view, std::uint16_t camera_x, std::uint16_t camera_y,
                                 std::int32_t view_y_bias, const camera::CameraBounds& bounds,
                                 std::int32_t pad, const scenery::SceneryCanvas& scenery, MarginGrid& out);

// Marks each overridden level cell inside the grid (the first record for a cell wins) and hides
// the scenery there. Records on rows below the level are ignored.
MarginGrid apply_margin_overrides(MarginGrid grid, std::span<const player::MetatileOverride> overrides);
void apply_margin_overrides_in_place(MarginGrid& grid, std::span<const player::MetatileOverride> overrides);

}  // namespace orv2::render
