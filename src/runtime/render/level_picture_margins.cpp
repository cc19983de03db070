// The level picture's margins: scenery cells over the background, and in views larger than
// the console screen the fill outside the level and the level's own cells inside it, so that
// wide views never show ring-folded level content.

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/render/level_picture_parts.hpp"

namespace orv2::render {
namespace {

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

// Resolves the grid cells of one frame; rows are looked up once per view row.
class MarginSampler {
 public:
  explicit MarginSampler(const PictureFrame& frame)
      : input_(frame.input),
        grid_(frame.buffers.grid),
        large_(frame.view.is_large()),
        layout_columns_(static_cast<std::int32_t>(frame.input.layout.dims.width) * 16),
        layout_rows_(static_cast<std::int32_t>(frame.input.layout.dims.height) * 16) {}

  void set_row(std::int32_t row) {
    row_ = row;
    grid_row_ = row - grid_.first_row;
    const bool inside = grid_row_ >= 0 && grid_row_ < grid_.rows;
    const std::size_t start =
        inside ? static_cast<std::size_t>(grid_row_) * static_cast<std::size_t>(grid_.columns) : 0;
    base_ = inside ? grid_.base.data() + start : nullptr;
    changed_ = inside ? grid_.overrides.data() + start : nullptr;
    level_row_ = row >= 0 && row < grid_.level_rows;
  }

  // `drawn`: the background pass already sampled this cell at the same level point, so a
  // level cell without scenery would only be drawn again.
  CellDraw cell(std::int32_t column, bool drawn) const {
    const std::int32_t c = column - grid_.first_column;
    if (base_ == nullptr || c < 0 || c >= grid_.columns) {
      return {};  // the grid covers every drawn pixel; nothing to draw otherwise
    }
    const MarginCell base = base_[c];
    if (base.present) {
      if (base.metatile >= input_.metatiles.size()) {
        return {CellDraw::Kind::SceneryError, nullptr, base.metatile};
      }
      return {CellDraw::Kind::Tiles, &input_.metatiles[base.metatile].tiles, base.metatile};
    }
    if (!large_) {
      return {};
    }
    if (!level_row_ || column < 0 || column >= grid_.level_columns) {
      return {CellDraw::Kind::Fill};
    }
    if (drawn) {
      return {};
    }
    const MarginCell changed = changed_[c];
    if (changed.present) {
      return tiles_of(input_, changed.metatile, true);
    }
    const std::size_t cell = static_cast<std::size_t>(row_) * static_cast<std::size_t>(layout_columns_) +
                             static_cast<std::size_t>(column);
    if (column >= layout_columns_ || row_ >= layout_rows_ || cell >= input_.layout.cells.size()) {
      return {};
    }
    return tiles_of(input_, input_.layout.cells[cell], false);
  }

 private:
  const LevelPictureInput& input_;
  const MarginGrid& grid_;
  bool large_;
  std::int32_t layout_columns_;
  std::int32_t layout_rows_;
  std::int32_t row_ = 0;
  std::int32_t grid_row_ = 0;
  const MarginCell* base_ = nullptr;
  const MarginCell* changed_ = nullptr;
  bool level_row_ = false;
};

}  // namespace

std::expected<void, std::string> draw_picture_margins(const PictureFrame& frame) {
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
  const LayerPixel fill = LayerPixel::background(frame.palette[0], 0);
  MarginSampler sampler(frame);
  // Where the background pass sampled the very level points this pass samples (the ring did
  // not fold them), a level cell without scenery is already drawn, with the same checks. That
  // holds while the layout and the bounds agree on the level's size.
  const bool reuse = frame.view.is_large() &&
                     static_cast<std::int32_t>(input.layout.dims.width) * 16 == grid.level_columns &&
                     static_cast<std::int32_t>(input.layout.dims.height) * 16 == grid.level_rows;
  for (std::int32_t y = -m; y < frame.view.height + m; ++y) {
    LayerPixel* const out = frame.buffers.stack.background_row(y).data();
    const std::int32_t ly = grid.origin_y - frame.shift + y;
    sampler.set_row(ly >> 4);
    const int tile_row = ly & 7;
    const unsigned half = quarter_of(0, ly);
    const std::int32_t lx0 = grid.origin_x - m;
    const std::int32_t end = lx0 + frame.view.width + 2 * m;
    const bool row_drawn = reuse && ly >= frame.ring_y && ly < frame.ring_y + frame.ring_height;
    std::int32_t x = lx0;
    while (x < end) {
      const std::int32_t column = x >> 4;
      const std::int32_t cell_end = std::min((column + 1) * 16, end);
      const bool drawn = row_drawn && x >= frame.ring_x && cell_end <= frame.ring_x + frame.ring_width;
      const CellDraw draw = sampler.cell(column, drawn);
      switch (draw.kind) {
        case CellDraw::Kind::Skip:
          break;
        case CellDraw::Kind::Fill:
          std::fill(out + (x - lx0), out + (cell_end - lx0), fill);
          break;
        case CellDraw::Kind::Tiles:
          for (std::int32_t at = x; at < cell_end;) {
            const std::int32_t first = at & 7;
            const std::int32_t n = std::min(8 - first, cell_end - at);
            const LayerPixel* source =
                frame.buffers.tiles[(*draw.quarters)[half + ((at >> 3) & 1)]].row(tile_row) + first;
            if (n == 8) {  // a whole tile row: a fixed-size copy, done inline
              std::memcpy(out + (at - lx0), source, 8 * sizeof(LayerPixel));
            } else {
              std::memcpy(out + (at - lx0), source, static_cast<std::size_t>(n) * sizeof(LayerPixel));
            }
            at += n;
          }
          break;
        case CellDraw::Kind::Error:
          return std::unexpected(metatile_error(draw.metatile));
        case CellDraw::Kind::SceneryError:
          return std::unexpected(scenery_metatile_error(draw.metatile));
      }
      x = cell_end;
    }
  }
  return {};
}

}  // namespace orv2::render
