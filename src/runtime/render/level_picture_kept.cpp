// The level picture drawn from the background kept between frames. The kept points are drawn
// once and then only where the view exposes new rows and columns or a cell or tile changed;
// each output row is copied from them, the window laid over it and the sprites painted last
// to first, so that the first tile at a pixel shows, as the compositor's rule has it. Frames
// the kept points cannot hold (a split region, scenery inside a small view, a metatile outside
// the table) are drawn directly by the other passes.

#include <algorithm>
#include <cstring>

#include "runtime/render/level_picture_parts.hpp"

namespace orv2::render {
namespace {

using Source = KeptLevelPicture::Source;

constexpr std::int32_t kCell = 16;
constexpr std::int32_t kWindowPad = 8;  // the largest smoothing border
// More changed records than this between two frames redraw the whole background.
constexpr std::size_t kMostCellRedraws = 256;

std::int32_t floor_div(std::int32_t a, std::int32_t b) {
  const std::int32_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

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

// Which source a frame's background can be kept as, if any.
std::optional<Source> choose_source(const PictureFrame& frame) {
  const LevelPictureInput& input = frame.input;
  if (frame.split) {
    return std::nullopt;
  }
  if (input.scenery == nullptr) {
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
  // Small and exact views draw scenery cells over the ring: kept only while none is in reach.
  MarginGrid& grid = frame.buffers.grid;
  const std::int32_t view_y_bias = input.draw != nullptr ? input.draw->view_y_bias : 0;
  collect_view_metatiles_into(frame.view, input.camera_x, input.camera_y, view_y_bias, frame.bounds,
                              frame.shift + frame.border, *input.scenery, grid);
  if (std::none_of(grid.base.begin(), grid.base.end(), [](const MarginCell& cell) { return cell.present; })) {
    return Source::Ring;
  }
  apply_margin_overrides_in_place(grid, input.overrides);
  if (std::none_of(grid.base.begin(), grid.base.end(), [](const MarginCell& cell) { return cell.present; })) {
    return Source::Ring;
  }
  return std::nullopt;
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

// Redraws the cells whose record differs between the last frame's list and this one's; false
// when a cell could not be drawn.
bool redraw_changed_cells(const PictureFrame& frame, const KeptBackground::Paint& paint, std::int32_t columns,
                          bool& too_many) {
  KeptLevelPicture& kept = frame.buffers.kept;
  const std::span<const player::MetatileOverride> now = frame.input.overrides;
  const std::span<const player::MetatileOverride> before = kept.overrides;
  const std::size_t count = std::max(now.size(), before.size());
  std::size_t redraws = 0;
  const auto redraw = [&](std::uint32_t cell) {
    if (++redraws > kMostCellRedraws) {
      too_many = true;
      return true;
    }
    return kept.background.redraw_cell(static_cast<std::int32_t>(cell % static_cast<std::uint32_t>(columns)),
                                       static_cast<std::int32_t>(cell / static_cast<std::uint32_t>(columns)),
                                       paint);
  };
  for (std::size_t i = 0; i < count && !too_many; ++i) {
    const bool in_now = i < now.size();
    const bool in_before = i < before.size();
    if (in_now && in_before && now[i] == before[i]) {
      continue;
    }
    if ((in_before && !redraw(before[i].cell)) || (in_now && !redraw(now[i].cell))) {
      return false;
    }
  }
  return true;
}

// Brings the kept background up to this frame; false when this frame must be drawn directly.
bool update_kept_background(const PictureFrame& frame, const std::optional<Source> source) {
  KeptLevelPicture& kept = frame.buffers.kept;
  if (!source) {
    // Tiles and cells may change while frames are drawn directly: start afresh afterwards.
    kept.background.forget();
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
  }
  const bool was_drawn = kept.background.drawn();
  bool drawn = kept.background.move_to(width, height, x, y, paint);
  if (drawn && was_drawn) {
    drawn = kept.background.redraw_tiles(frame.buffers.tiles.changed(), paint);
    const std::int32_t columns = ringed ? static_cast<std::int32_t>(input.layout.dims.width) * 16 : level_columns;
    bool too_many = false;
    if (drawn && columns > 0) {
      drawn = redraw_changed_cells(frame, paint, columns, too_many);
    }
    if (drawn && too_many) {
      kept.background.forget();
      drawn = kept.background.move_to(width, height, x, y, paint);
    }
  }
  kept.overrides.assign(input.overrides.begin(), input.overrides.end());
  if (!drawn) {
    kept.source = Source::None;
  }
  return drawn;
}

// The window plane at the view size with last frame's status bar rows cleared, and no sprites.
void reset_window(const PictureFrame& frame) {
  LevelPictureBuffers& buffers = frame.buffers;
  LayerStack& stack = buffers.stack;
  const std::int32_t w = frame.view.width;
  const std::int32_t h = frame.view.height;
  const auto cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (stack.width != w || stack.height != h || stack.window.size() != cells) {
    stack.width = w;
    stack.height = h;
    stack.border = 0;
    stack.background.clear();
    stack.window.assign(cells, WindowPixel{0, 0, 0});
  } else {
    for (std::int32_t y = std::max(buffers.window_rows_begin, 0); y < std::min(buffers.window_rows_end, h); ++y) {
      const std::span<WindowPixel> row = stack.window_row(y);
      std::fill(row.begin(), row.end(), WindowPixel{0, 0, 0});
    }
  }
  buffers.window_rows_begin = 0;
  buffers.window_rows_end = 0;
  stack.objects.clear();
}

bool window_row_used(const LayerStack& stack, std::int32_t row) {
  const WindowPixel* const cells = stack.window.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(stack.width);
  return std::any_of(cells, cells + stack.width, [](const WindowPixel& cell) { return cell.is_present(); });
}

// The output rows: the kept points through the output maps, the window over them.
void compose_background(const PictureFrame& frame, video::ShadeFrame& out) {
  KeptLevelPicture& kept = frame.buffers.kept;
  const LayerStack& stack = frame.buffers.stack;
  const std::int32_t s = frame.scale;
  const std::int32_t w = frame.view.width;
  const std::int32_t h = frame.view.height;
  const std::int32_t m = frame.border;
  const std::int32_t out_w = s * w;
  const std::int32_t out_h = s * h;

  kept.columns.resize(static_cast<std::size_t>(out_w));
  kept.rows.resize(static_cast<std::size_t>(out_h));
  // Output column x shows view column floor((x - offset) / s), held inside the bordered view;
  // the quotient steps by one every s columns.
  const auto fill_map = [s](std::vector<std::int32_t>& map, std::int32_t count, std::int32_t offset,
                            std::int32_t lowest, std::int32_t highest, auto stored) {
    std::int32_t view = floor_div(-offset, s);
    std::int32_t step = -offset - view * s;  // 0..s-1: outputs of this view pixel so far
    for (std::int32_t i = 0; i < count; ++i) {
      map[static_cast<std::size_t>(i)] = stored(std::clamp(view, lowest, highest));
      if (++step == s) {
        step = 0;
        ++view;
      }
    }
  };
  fill_map(kept.columns, out_w, frame.offsets.background_offset_x, -m, w + m - 1,
           [&](std::int32_t view_x) { return kept.background.column_of(frame.origin_x + view_x); });
  fill_map(kept.rows, out_h, frame.offsets.background_offset_y, -m, h + m - 1,
           [&](std::int32_t view_y) { return kept.background.row_of(frame.origin_y + view_y); });
  kept.runs.clear();
  if (s == 1) {
    for (std::int32_t x = 0; x < out_w; ++x) {
      const std::int32_t stored = kept.columns[static_cast<std::size_t>(x)];
      if (!kept.runs.empty() && kept.runs.back().stored + kept.runs.back().length == stored) {
        ++kept.runs.back().length;
      } else {
        kept.runs.push_back({x, stored, 1});
      }
    }
  }

  const std::int32_t band_begin = std::max(frame.buffers.window_rows_begin, 0);
  const std::int32_t band_end = std::min(frame.buffers.window_rows_end, h);
  out.width = out_w;
  out.height = out_h;
  out.pixels.resize(static_cast<std::size_t>(out_w) * static_cast<std::size_t>(out_h));
  std::uint8_t* const pixels = out.pixels.data();
  const std::int32_t* const columns = kept.columns.data();
  std::int32_t window_row = -1;
  bool window_used = false;
  for (std::int32_t y = 0; y < out_h; ++y) {
    std::uint8_t* const row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(out_w);
    const std::int32_t view_row = y / s;
    if (y > 0 && kept.rows[static_cast<std::size_t>(y)] == kept.rows[static_cast<std::size_t>(y - 1)] &&
        view_row == (y - 1) / s) {
      std::memcpy(row, row - out_w, static_cast<std::size_t>(out_w));  // a repeated source row
      continue;
    }
    const std::uint8_t* const values = kept.background.values(kept.rows[static_cast<std::size_t>(y)]);
    if (s == 1) {
      for (const KeptLevelPicture::Run& run : kept.runs) {
        std::memcpy(row + run.output, values + run.stored, static_cast<std::size_t>(run.length));
      }
    } else {
      for (std::int32_t x = 0; x < out_w; ++x) {
        row[x] = values[columns[x]];
      }
    }
    if (view_row != window_row) {
      window_row = view_row;
      window_used = view_row >= band_begin && view_row < band_end && window_row_used(stack, view_row);
    }
    if (window_used) {
      // Window cell c covers output columns s*c .. s*c + s - 1.
      const WindowPixel* const window = stack.window.data() + static_cast<std::size_t>(view_row) * static_cast<std::size_t>(w);
      for (std::int32_t c = 0; c < w; ++c) {
        if (!window[c].is_present()) {
          continue;
        }
        for (std::int32_t k = 0; k < s; ++k) {
          row[s * c + k] = window[c].value;
        }
      }
    }
  }
}

// The sprites, last tile first: each opaque pixel is written unless it is behind the
// background and the background there has a colour other than 0, so the first tile that
// claims a pixel is the one that shows.
void paint_sprites(const PictureFrame& frame, video::ShadeFrame& out) {
  const KeptLevelPicture& kept = frame.buffers.kept;
  const LayerStack& stack = frame.buffers.stack;
  const std::int64_t s = frame.scale;
  const std::int64_t out_w = out.width;
  const std::int64_t out_h = out.height;
  const auto background_colour = [&](std::int64_t x, std::int64_t y) {
    const WindowPixel& cell = stack.window[static_cast<std::size_t>((y / s) * stack.width + x / s)];
    if (cell.is_present()) {
      return cell.colour;
    }
    return kept.background.colours(kept.rows[static_cast<std::size_t>(y)])[kept.columns[static_cast<std::size_t>(x)]];
  };
  std::uint8_t* const pixels = out.pixels.data();
  for (auto tile = stack.objects.rbegin(); tile != stack.objects.rend(); ++tile) {
    const std::int64_t origin_x = s * tile->x + tile->offset_x;
    const std::int64_t origin_y = s * tile->y + tile->offset_y;
    if (origin_x >= out_w || origin_y >= out_h || origin_x + 8 * s <= 0 || origin_y + 8 * s <= 0) {
      continue;
    }
    const std::int64_t x0 = std::max<std::int64_t>(origin_x, 0);
    const std::int64_t x1 = std::min<std::int64_t>(origin_x + 8 * s, out_w);
    const std::int64_t y0 = std::max<std::int64_t>(origin_y, 0);
    const std::int64_t y1 = std::min<std::int64_t>(origin_y + 8 * s, out_h);
    const std::int64_t first_column = (x0 - origin_x) / s;  // tile column of output column x0
    const std::int64_t first_repeat = (x0 - origin_x) % s;  // outputs it has filled before x0
    for (std::int64_t y = y0; y < y1; ++y) {
      const LayerPixel* const source = tile->pixels.data() + (y - origin_y) / s * 8;
      std::uint8_t* const row = pixels + y * out_w;
      std::int64_t column = first_column;
      std::int64_t repeat = first_repeat;
      for (std::int64_t x = x0; x < x1; ++x) {
        const LayerPixel pixel = source[column];
        if (++repeat == s) {
          repeat = 0;
          ++column;
        }
        const std::uint8_t code = pixel.object_code();
        if (code == kObjectEmpty || (code == kObjectBehind && background_colour(x, y) != 0)) {
          continue;
        }
        row[x] = pixel.object_value();
      }
    }
  }
}

}  // namespace

std::optional<std::expected<void, std::string>> draw_kept_picture(const PictureFrame& frame, video::ShadeFrame& out) {
  if (!update_kept_background(frame, choose_source(frame))) {
    return std::nullopt;
  }
  reset_window(frame);
  if (frame.input.status_bar) {
    draw_picture_status_bar(frame);
  }
  if (frame.input.draw != nullptr) {
    if (auto drawn = draw_picture_sprites(frame); !drawn) {
      return drawn;
    }
  }
  move_sprites(frame);
  compose_background(frame, out);
  paint_sprites(frame, out);
  return std::expected<void, std::string>{};
}

}  // namespace orv2::render
