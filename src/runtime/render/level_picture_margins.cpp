// The level picture's margins: scenery cells over the background, and in views larger than
// the console screen the fill outside the level and the level's own cells inside it, so that
// wide views never show ring-folded level content.

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/render/level_picture_parts.hpp"

namespace orv2::render::level_picture {
namespace {

constexpr std::array<std::uint8_t, 4> kBlankOverrideQuarters = {kBlankOverrideTile, kBlankOverrideTile,
                                                                 kBlankOverrideTile, kBlankOverrideTile};

// What one grid cell draws.
struct CellDraw {
  enum class Kind { Skip, Fill, Tiles, Error, SceneryError } kind = Kind::Skip;
  const std::array<std::uint8_t, 4>* quarters = nullptr;
  unsigned metatile = 0;
};

CellDraw tiles_of(const LevelPictureInput& input, std::uint8_t m, bool blank_override) {
  if (m >= input.metatiles.size()) {
    return {CellDraw::Kind::Error, nullptr, m};
  }
  if (blank_override && m == kBlankOverrideMetatile) {
    return {CellDraw::Kind::Tiles, &kBlankOverrideQuarters, m};
  }
  return {CellDraw::Kind::Tiles, &input.metatiles[m].tiles, m};
}

CellDraw cell_draw(const Frame& frame, std::int32_t column, std::int32_t row) {
  const LevelPictureInput& input = frame.input;
  const MarginGrid& grid = frame.buffers.grid;
  const std::optional<std::size_t> at = grid.index(column, row);
  if (!at) {
    return {};  // the grid covers every drawn pixel; nothing to draw otherwise
  }
  const MarginCell base = grid.base[*at];
  if (base.present) {
    if (base.metatile >= input.metatiles.size()) {
      return {CellDraw::Kind::SceneryError, nullptr, base.metatile};
    }
    return {CellDraw::Kind::Tiles, &input.metatiles[base.metatile].tiles, base.metatile};
  }
  if (!frame.view.is_large()) {
    return {};
  }
  if (column < 0 || row < 0 || column >= grid.level_columns || row >= grid.level_rows) {
    return {CellDraw::Kind::Fill};
  }
  const MarginCell changed = grid.overrides[*at];
  if (changed.present) {
    return tiles_of(input, changed.metatile, true);
  }
  const std::int32_t layout_columns = static_cast<std::int32_t>(input.layout.dims.width) * 16;
  const std::int32_t layout_rows = static_cast<std::int32_t>(input.layout.dims.height) * 16;
  const std::size_t cell = static_cast<std::size_t>(row) * static_cast<std::size_t>(layout_columns) +
                           static_cast<std::size_t>(column);
  if (column >= layout_columns || row >= layout_rows || cell >= input.layout.cells.size()) {
    return {};
  }
  return tiles_of(input, input.layout.cells[cell], false);
}

}  // namespace

std::expected<void, std::string> draw_margins(const Frame& frame) {
  const LevelPictureInput& input = frame.input;
  MarginGrid& grid = frame.buffers.grid;
  const std::int32_t view_y_bias = input.draw != nullptr ? input.draw->view_y_bias : 0;
  collect_view_metatiles_into(frame.view, input.camera_x, input.camera_y, view_y_bias, frame.bounds,
                              frame.shift + frame.border, *input.scenery, grid);
  apply_margin_overrides_in_place(grid, input.overrides);

  // Small and exact views only draw scenery cells: nothing to do without any.
  if (!frame.view.is_large() &&
      std::none_of(grid.base.begin(), grid.base.end(), [](const MarginCell& cell) { return cell.present; })) {
    return {};
  }

  const std::int32_t m = frame.border;
  const std::int32_t width = frame.view.width + 2 * m;
  const LayerPixel fill = LayerPixel::background(frame.palette[0], 0);
  for (std::int32_t y = -m; y < frame.view.height + m; ++y) {
    LayerPixel* const out = frame.buffers.stack.background_row(y).data();
    const std::int32_t ly = grid.origin_y - frame.shift + y;
    const std::int32_t row = ly >> 4;
    const int tile_row = ly & 7;
    const std::int32_t lx0 = grid.origin_x - m;
    std::int32_t i = 0;
    while (i < width) {
      const std::int32_t lx = lx0 + i;
      const std::int32_t first = lx & 7;
      const std::int32_t n = std::min(8 - first, width - i);
      const CellDraw draw = cell_draw(frame, lx >> 4, row);
      switch (draw.kind) {
        case CellDraw::Kind::Skip:
          break;
        case CellDraw::Kind::Fill:
          std::fill_n(out + i, n, fill);
          break;
        case CellDraw::Kind::Tiles: {
          const ShadedTile& tile = frame.buffers.tiles[(*draw.quarters)[quarter_of(lx, ly)]];
          std::memcpy(out + i, tile.row(tile_row) + first, static_cast<std::size_t>(n) * sizeof(LayerPixel));
          break;
        }
        case CellDraw::Kind::Error:
          return std::unexpected(metatile_error(draw.metatile));
        case CellDraw::Kind::SceneryError:
          return std::unexpected(scenery_metatile_error(draw.metatile));
      }
      i += n;
    }
  }
  return {};
}

}  // namespace orv2::render::level_picture
