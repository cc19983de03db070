// The level picture drawn from the background kept between frames. The kept points are drawn
// once and then only where the view exposes new rows and columns or a cell or tile changed;
// each output row is copied from them, scenery laid over small views, the window over that
// and the sprites painted last to first, so that the first tile at a pixel shows, as the
// compositor's rule has it. A split region keeps a second ring seen from its own origin.
// Frames the kept points cannot hold (a wide view of a level the layout does not cover, a
// metatile outside the table) are drawn directly by the other passes.

#include <algorithm>

#include "runtime/render/level_picture_parts.hpp"

namespace orv2::render {
namespace {

using Source = KeptLevelPicture::Source;

constexpr std::int32_t kCell = 16;
constexpr std::int32_t kWindowPad = 8;  // the largest smoothing border
// More cells to redraw between two frames than this (or than the window holds, if more) redraw
// the whole background.
constexpr std::size_t kMostCellRedraws = 256;

std::int32_t whole_cells(std::int32_t pixels) {
  return (pixels + kCell - 1) / kCell * kCell;
}

CellLook metatile_look(const LevelPictureInput& input, std::uint8_t m, bool blank_override) {
  if (m >= input.metatiles.size()) {
    return {CellLook::Kind::Bad, nullptr};
  }
  if (blank_override && m == kBlankOverrideMetatile) {
    return {CellLook::Kind::Tiles, &kBlankOverrideQuarters};
  }
  return {CellLook::Kind::Tiles, &input.metatiles[m].tiles};
}

// The layout with its changed cells, at level cells inside the ring (never negative).
class RingCells final : public CellSource {
 public:
  RingCells(const LevelPictureInput& input, const player::ChangedCells& changed)
      : input_(input),
        changed_(changed),
        columns_(static_cast<std::int64_t>(input.layout.dims.width) * 16),
        rows_(static_cast<std::int64_t>(input.layout.dims.height) * 16) {}

  CellLook look(std::int32_t c, std::int32_t r) const override {
    if (c < 0 || r < 0 || c >= columns_) {
      return {};
    }
    const std::int64_t cell = r * columns_ + c;
    if (cell <= 0xFFFFFFFF) {
      if (const auto m = changed_.find(static_cast<std::uint32_t>(cell))) {
        return metatile_look(input_, *m, true);
      }
    }
    if (r >= rows_ || static_cast<std::uint64_t>(cell) >= input_.layout.cells.size()) {
      return {};
    }
    return metatile_look(input_, input_.layout.cells[static_cast<std::size_t>(cell)], false);
  }

 private:
  const LevelPictureInput& input_;
  const player::ChangedCells& changed_;
  std::int64_t columns_;
  std::int64_t rows_;
};

// The margin picture of a wide view at any level cell: scenery unless the level changed the
// cell, the fill outside the level, the level's own cell inside it. The layout covers the
// level (checked before this source is chosen).
class MarginCells final : public CellSource {
 public:
  MarginCells(const LevelPictureInput& input, const player::ChangedCells& changed, std::int32_t columns,
              std::int32_t rows)
      : input_(input), changed_(changed), columns_(columns), rows_(rows) {}

  CellLook look(std::int32_t c, std::int32_t r) const override {
    const bool inside = c >= 0 && r >= 0 && c < columns_ && r < rows_;
    const auto cell = inside ? static_cast<std::uint32_t>(r * columns_ + c) : 0;
    if (inside) {
      if (const auto m = changed_.find(cell)) {
        return metatile_look(input_, *m, true);
      }
    }
    if (const std::optional<std::uint8_t> block = input_.scenery->get(c, r)) {
      return metatile_look(input_, *block, false);
    }
    if (!inside) {
      return {};
    }
    return metatile_look(input_, input_.layout.cells[cell], false);
  }

 private:
  const LevelPictureInput& input_;
  const player::ChangedCells& changed_;
  std::int32_t columns_;
  std::int32_t rows_;
};

// Which source a frame's background can be kept as, if any. Small and exact views with scenery
// in reach are kept as the ring with the scenery laid over it (scenery_over).
std::optional<Source> choose_source(const PictureFrame& frame) {
  const LevelPictureInput& input = frame.input;
  KeptLevelPicture& kept = frame.buffers.kept;
  kept.scenery_over = false;
  // A split region draws no margins: both regions are the ring's.
  if (frame.split || input.scenery == nullptr) {
    return Source::Ring;
  }
  const std::int64_t columns = static_cast<std::int64_t>(input.layout.dims.width) * 16;
  const std::int64_t rows = static_cast<std::int64_t>(input.layout.dims.height) * 16;
  if (frame.view.is_large()) {
    // Wide views show the level unfolded: kept when the layout is the whole level.
    const bool whole_level = columns == frame.bounds.level_width / 16 && rows == frame.bounds.level_height / 16 &&
                             static_cast<std::uint64_t>(columns * rows) <= input.layout.cells.size();
    return whole_level ? std::optional(Source::Margins) : std::nullopt;
  }
  // Small and exact views draw scenery cells over the ring.
  MarginGrid& grid = frame.buffers.grid;
  const std::int32_t view_y_bias = input.draw != nullptr ? input.draw->view_y_bias : 0;
  collect_view_metatiles_into(frame.view, input.camera_x, input.camera_y, view_y_bias, frame.bounds,
                              frame.shift + frame.border, *input.scenery, grid);
  if (std::none_of(grid.base.begin(), grid.base.end(), [](const MarginCell& cell) { return cell.present; })) {
    return Source::Ring;
  }
  apply_margin_overrides_in_place(grid, input.overrides);
  bool present = false;
  for (const MarginCell& cell : grid.base) {
    if (cell.present && cell.metatile >= input.metatiles.size()) {
      return std::nullopt;  // the direct passes report it, or find it out of reach
    }
    present = present || cell.present;
  }
  kept.scenery_over = present;
  return Source::Ring;
}

// Records what the background is drawn from; false when that differs from the last frame.
bool same_inputs(const PictureFrame& frame, Source source, KeptLevelPicture& kept) {
  const LevelPictureInput& input = frame.input;
  const std::int32_t level_columns = frame.bounds.level_width / 16;
  const std::int32_t level_rows = frame.bounds.level_height / 16;
  const std::uint64_t scenery_cells = input.scenery != nullptr ? input.scenery->count() : 0;
  bool same = kept.source == source && kept.palette == frame.palette && !frame.buffers.tiles.all_changed() &&
              kept.dims == input.layout.dims;
  if (source == Source::Margins) {
    same = same && kept.scenery == input.scenery && kept.scenery_cells == scenery_cells &&
           kept.level_columns == level_columns && kept.level_rows == level_rows;
  }
  if (!std::ranges::equal(kept.metatiles, input.metatiles)) {
    kept.metatiles.assign(input.metatiles.begin(), input.metatiles.end());
    same = false;
  }
  if (!std::ranges::equal(kept.layout, input.layout.cells)) {
    kept.layout.assign(input.layout.cells.begin(), input.layout.cells.end());
    same = false;
  }
  kept.source = source;
  kept.palette = frame.palette;
  kept.dims = input.layout.dims;
  kept.scenery = input.scenery;
  kept.scenery_cells = scenery_cells;
  kept.level_columns = level_columns;
  kept.level_rows = level_rows;
  return same;
}

// Redraws, in one kept background, the cells whose record differs between the last frame's
// list and this one's, where they lie in the window; false when a cell could not be drawn. Too
// many redraws set `too_many` instead: drawing the whole window then costs no more.
bool redraw_changed_cells(const PictureFrame& frame, KeptBackground& background, const KeptBackground::Paint& paint,
                          std::int32_t columns, bool& too_many) {
  const KeptLevelPicture& kept = frame.buffers.kept;
  const std::span<const player::MetatileOverride> now = frame.input.overrides;
  const std::span<const player::MetatileOverride> before = kept.overrides;
  const std::size_t count = std::max(now.size(), before.size());
  const std::size_t most =
      std::max(kMostCellRedraws, static_cast<std::size_t>(background.width() / 16) *
                                     static_cast<std::size_t>(background.height() / 16));
  std::size_t redraws = 0;
  const auto redraw = [&](std::uint32_t cell) {
    const auto c = static_cast<std::int32_t>(cell % static_cast<std::uint32_t>(columns));
    const auto r = static_cast<std::int32_t>(cell / static_cast<std::uint32_t>(columns));
    if (!background.covers_cell(c, r)) {
      return true;
    }
    if (++redraws > most) {
      too_many = true;
      return true;
    }
    return background.redraw_cell(c, r, paint);
  };
  for (std::size_t i = 0; i < count && !too_many; ++i) {
    const bool in_now = i < now.size();
    const bool in_before = i < before.size();
    if (in_now && in_before && now[i] == before[i]) {
      continue;
    }
    // A cell listed in both frames at this place is drawn once, from this frame's list.
    const bool same_cell = in_now && in_before && now[i].cell == before[i].cell;
    if ((in_before && !same_cell && !redraw(before[i].cell)) || (in_now && !redraw(now[i].cell))) {
      return false;
    }
  }
  return true;
}

// Moves one kept background to its window and redraws what changed in it since the last frame
// (when it was drawn then); false when it could not be drawn.
bool bring_up_to_date(const PictureFrame& frame, KeptBackground& background, const KeptBackground::Paint& paint,
                      std::int32_t columns, std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y) {
  const bool was_drawn = background.drawn();
  bool drawn = background.move_to(width, height, x, y, paint);
  if (!drawn || !was_drawn) {
    return drawn;
  }
  drawn = background.redraw_tiles(frame.buffers.tiles.changed(), paint);
  bool too_many = false;
  if (drawn && columns > 0) {
    drawn = redraw_changed_cells(frame, background, paint, columns, too_many);
  }
  if (drawn && too_many) {
    background.forget();
    drawn = background.move_to(width, height, x, y, paint);
  }
  return drawn;
}

// Brings the kept background up to this frame; false when this frame must be drawn directly.
bool update_kept_background(const PictureFrame& frame, const std::optional<Source> source) {
  KeptLevelPicture& kept = frame.buffers.kept;
  if (!source) {
    // Tiles and cells may change while frames are drawn directly: start afresh afterwards.
    kept.background.forget();
    kept.split_background.forget();
    kept.source = Source::None;
    return false;
  }
  const LevelPictureInput& input = frame.input;
  const player::ChangedCells& changed = frame.buffers.changed;
  const std::int32_t level_columns = frame.bounds.level_width / 16;
  const std::int32_t level_rows = frame.bounds.level_height / 16;
  const RingCells ring(input, changed);
  const MarginCells margins(input, changed, level_columns, level_rows);
  const bool ringed = *source == Source::Ring;
  const KeptBackground::Paint paint{ringed ? static_cast<const CellSource&>(ring) : margins,
                                    frame.buffers.tiles.planes(), frame.palette[0]};
  std::int32_t width = frame.ring_width;
  std::int32_t height = frame.ring_height;
  std::int32_t x = frame.ring_x;
  std::int32_t y = frame.ring_y;
  if (!ringed) {
    // The view and the largest border around it, whole cells.
    width = whole_cells(frame.view.width + 2 * kWindowPad);
    height = whole_cells(frame.view.height + 2 * kWindowPad);
    x = frame.origin_x - kWindowPad;
    y = frame.origin_y - kWindowPad;
  }

  if (!same_inputs(frame, *source, kept)) {
    kept.background.forget();
    kept.split_background.forget();
  }
  const std::int32_t columns = ringed ? static_cast<std::int32_t>(input.layout.dims.width) * 16 : level_columns;
  bool drawn = bring_up_to_date(frame, kept.background, paint, columns, width, height, x, y);
  if (drawn && frame.split) {
    // The split region's ring origin, as the direct pass finds it.
    const level::LevelDrawState& draw = *input.draw;
    drawn = bring_up_to_date(frame, kept.split_background, paint, columns, width, height,
                             std::clamp(frame.origin_x + draw.split_offset_x, 0, frame.ring_max_x),
                             std::clamp(frame.origin_y + draw.split_offset_y, 0, frame.ring_max_y));
  } else {
    // Cells and tiles may change while no split is shown: start afresh at the next split.
    kept.split_background.forget();
  }
  kept.overrides.assign(input.overrides.begin(), input.overrides.end());
  if (!drawn) {
    kept.background.forget();
    kept.split_background.forget();
    kept.source = Source::None;
  }
  return drawn;
}

// Whether the window plane still holds this frame's status bar; records the frame's bar
// otherwise, for the next frame.
bool status_bar_kept(const PictureFrame& frame) {
  const LevelPictureInput& input = frame.input;
  const LayerStack& stack = frame.buffers.stack;
  const ShadedTileCache& tiles = frame.buffers.tiles;
  KeptLevelPicture::StatusBar& kept = frame.buffers.kept.status_bar;
  const std::span<const std::uint8_t> row =
      input.status_bar ? input.status_bar->row : std::span<const std::uint8_t>{};
  const std::uint8_t window_line = input.status_bar ? input.status_bar->window_line : 0;
  const bool same =
      kept.drawn && kept.shown == input.status_bar.has_value() && std::ranges::equal(kept.row, row) &&
      kept.window_line == window_line && kept.apart == input.hud_apart && kept.level_palette == input.level_palette &&
      kept.palette == frame.palette && kept.width == frame.view.width && kept.height == frame.view.height &&
      stack.width == frame.view.width && stack.height == frame.view.height &&
      stack.window.size() == static_cast<std::size_t>(stack.width) * static_cast<std::size_t>(stack.height) &&
      !tiles.all_changed() && std::ranges::none_of(row, [&tiles](std::uint8_t t) { return tiles.changed()[t]; });
  if (same) {
    return true;
  }
  kept.drawn = true;
  kept.packed = false;
  kept.shown = input.status_bar.has_value();
  kept.row.assign(row.begin(), row.end());
  kept.window_line = window_line;
  kept.apart = input.hud_apart;
  kept.level_palette = input.level_palette;
  kept.palette = frame.palette;
  kept.width = frame.view.width;
  kept.height = frame.view.height;
  return false;
}

}  // namespace

void forget_kept_status_bar(LevelPictureBuffers& buffers) {
  buffers.kept.status_bar.drawn = false;
}

std::optional<std::expected<void, std::string>> draw_kept_picture(const PictureFrame& frame, video::ShadeFrame& out) {
  if (!update_kept_background(frame, choose_source(frame))) {
    return std::nullopt;
  }
  if (status_bar_kept(frame)) {
    frame.buffers.stack.objects.clear();
  } else {
    reset_kept_window(frame);
    if (frame.input.status_bar) {
      draw_picture_status_bar(frame);
    }
  }
  if (frame.input.draw != nullptr) {
    if (auto drawn = draw_picture_sprites(frame); !drawn) {
      return drawn;
    }
  }
  move_sprites(frame);
  compose_kept_background(frame, out);
  paint_kept_sprites(frame, out);
  return std::expected<void, std::string>{};
}

}  // namespace orv2::render
