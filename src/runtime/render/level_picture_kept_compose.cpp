// The kept level picture's output: each output row copied from the kept points of its part of
// the view, scenery laid over small views, the window over that, then the sprites painted last
// to first, so that the first tile at a pixel shows, as the compositor's rule has it.

#include <algorithm>
#include <cstring>

#include "runtime/render/level_picture_parts.hpp"

namespace orv2::render {
namespace {

// Rounds the quotient toward negative infinity instead of toward zero. For example, floor_div(-3,
// 2) gives q = -1 with remainder -1, and the signs differ, so the result is -2. b must not be
// zero.
std::int32_t floor_div(std::int32_t a, std::int32_t b) {
  const std::int32_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Output index i shows bordered view index floor((i - offset) / s), held inside [lowest,
// highest]; the quotient steps by one every s outputs.
void fill_view_map(std::vector<std::int32_t>& map, std::int32_t count, std::int32_t s, std::int32_t offset,
                   std::int32_t lowest, std::int32_t highest) {
  // After the resize, every entry is written. The resulting map never decreases, which the
  // lower_bound and the stored-position pass in map_outputs both rely on.
  map.resize(static_cast<std::size_t>(count));
  // Starts at the view index of output 0. For example, with s = 2 and offset = 3, view = floor(-3
  // / 2) = -2 and step = -3 + 4 = 1. Outputs 0..3 then show -2, -1, -1 and 0, which matches
  // floor((i - 3) / 2).
  std::int32_t view = floor_div(-offset, s);
  std::int32_t step = -offset - view * s;  // 0..s-1: outputs of this view pixel so far
  for (std::int32_t i = 0; i < count; ++i) {
    // The clamp holds outputs that fall outside the bordered view on its first or last index.
    map[static_cast<std::size_t>(i)] = std::clamp(view, lowest, highest);
    if (++step == s) {
      step = 0;
      ++view;
    }
  }
}

const KeptBackground& part_background(const KeptLevelPicture& kept, std::size_t part) {
  // split_part[p] set means part p reads the split region's ring; otherwise it reads the main
  // ring.
  return kept.split_part[part] ? kept.split_background : kept.background;
}

// The status bar's window rows [begin, end) packed as values and masks, once per drawn bar.
void pack_window_rows(const LayerStack& stack, std::int32_t begin, std::int32_t end,
                      KeptLevelPicture::StatusBar& bar) {
  // The packing is reused across frames while the bar is kept. status_bar_kept clears `packed`
  // whenever the bar is redrawn.
  if (bar.packed) {
    return;
  }
  // An empty or inverted band gives zero cells, which leaves both vectors empty.
  const auto cells = static_cast<std::size_t>(std::max(end - begin, 0)) * static_cast<std::size_t>(stack.width);
  bar.values.resize(cells);
  bar.masks.resize(cells);
  const WindowPixel* const window =
      stack.window.data() + static_cast<std::size_t>(std::max(begin, 0)) * static_cast<std::size_t>(stack.width);
  for (std::size_t i = 0; i < cells; ++i) {
    bar.values[i] = window[i].value;
    // Mask bytes are all-ones or all-zero so that lay_packed_window_row can select with plain
    // bitwise operations.
    bar.masks[i] = window[i].is_present() ? 0xFF : 0;
  }
  bar.packed = true;
}

// Lays a packed window row over an output row of the same width: 8 bytes at a time.
void lay_packed_window_row(const std::uint8_t* values, const std::uint8_t* masks, std::uint8_t* row,
                           std::int32_t width) {
  std::int32_t c = 0;
  for (; c + 8 <= width; c += 8) {
    std::uint64_t value = 0;
    std::uint64_t mask = 0;
    std::uint64_t out = 0;
    // memcpy loads eight bytes without needing any alignment of the byte arrays.
    std::memcpy(&value, values + c, 8);
    std::memcpy(&mask, masks + c, 8);
    std::memcpy(&out, row + c, 8);
    // Each byte takes the window value where its mask byte is 0xFF and keeps the background where
    // it is 0.
    out = (out & ~mask) | (value & mask);
    std::memcpy(row + c, &out, 8);
  }
  // Columns left over when the width is not a multiple of 8 get the same select one byte at a
  // time.
  for (; c < width; ++c) {
    row[c] = static_cast<std::uint8_t>((row[c] & ~masks[c]) | (values[c] & masks[c]));
  }
}

bool window_row_used(const LayerStack& stack, std::int32_t row) {
  const WindowPixel* const cells =
      stack.window.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(stack.width);
  // The row must lie inside the window plane; the caller tests it against the clamped band first.
  return std::any_of(cells, cells + stack.width, [](const WindowPixel& cell) { return cell.is_present(); });
}

// The maps of this frame: view, part and stored column of each output column, stored rows of
// each output row by part, the runs at scale 1 and the output columns of each scenery column.
void map_outputs(const PictureFrame& frame) {
  KeptLevelPicture& kept = frame.buffers.kept;
  const std::int32_t s = frame.scale;
  const std::int32_t m = frame.border;
  const std::int32_t w = frame.view.width;
  const std::int32_t h = frame.view.height;
  const std::int32_t out_w = s * w;
  const std::int32_t out_h = s * h;
  // Bordered view columns run from -m to w + m - 1. Output columns beyond either end show the
  // border's edge column.
  fill_view_map(kept.view_columns, out_w, s, frame.offsets.background_offset_x, -m, w + m - 1);
  fill_view_map(kept.view_rows, out_h, s, frame.offsets.background_offset_y, -m, h + m - 1);

  // The split region's columns, as the direct pass divides the view.
  std::int32_t boundary = w + m;
  std::array<std::int32_t, 2> dx{};
  std::array<std::int32_t, 2> dy{};
  kept.split_part = {false, false};
  if (frame.split) {
    const level::LevelDrawState& draw = *frame.input.draw;
    // A nonzero split_mode puts the split region's ring in the columns before the boundary; zero
    // puts it in the columns from the boundary on.
    const bool flipped = draw.split_mode != 0;
    // Converts the split column to a view column and holds it to the bordered view, so
    // split_output always lands within 0..out_w.
    boundary = std::clamp(draw.split_column - frame.origin_x, -m, w + m);
    kept.split_part = {flipped, !flipped};
    for (std::size_t p = 0; p < 2; ++p) {
      dx[p] = kept.split_part[p] ? draw.split_offset_x : 0;
      dy[p] = kept.split_part[p] ? draw.split_offset_y : 0;
    }
  }
  // The first output column whose view column reaches the boundary. This relies on view_columns
  // never decreasing.
  kept.split_output = static_cast<std::int32_t>(
      std::lower_bound(kept.view_columns.begin(), kept.view_columns.end(), boundary) - kept.view_columns.begin());

  // Stored positions step with the view positions, wrapping at the window's size; the wrap is
  // worked out afresh only where a part begins or the view position jumps.
  const auto store = [](const std::vector<std::int32_t>& view, std::int32_t begin, std::int32_t end,
                        std::int32_t first, std::int32_t size, auto wrap, std::vector<std::int32_t>& out) {
    std::int32_t last_view = 0;
    std::int32_t stored = 0;
    for (std::int32_t i = begin; i < end; ++i) {
      const std::int32_t v = view[static_cast<std::size_t>(i)];
      // Recomputes the wrap through the ring at a part's first output, or where the view position
      // skips ahead by more than one.
      if (i == begin || v - last_view > 1) {
        stored = wrap(first + v);
      } else if (v != last_view) {
        stored = stored + 1 == size ? 0 : stored + 1;
      }
      last_view = v;
      out[static_cast<std::size_t>(i)] = stored;
    }
  };
  kept.columns.resize(static_cast<std::size_t>(out_w));
  for (std::size_t p = 0; p < 2; ++p) {
    const KeptBackground& background = part_background(kept, p);
    // Both parts run here even when the second is empty; an empty range writes nothing.
    store(kept.view_columns, p == 0 ? 0 : kept.split_output, p == 0 ? kept.split_output : out_w,
          frame.origin_x + dx[p], background.width(),
          [&background](std::int32_t x) { return background.column_of(x); }, kept.columns);
  }
  // Rows for part 1 are mapped only when some output column belongs to it. Otherwise rows[1] is
  // never read.
  const std::size_t parts = kept.split_output < out_w ? 2 : 1;
  for (std::size_t p = 0; p < parts; ++p) {
    const KeptBackground& background = part_background(kept, p);
    kept.rows[p].resize(static_cast<std::size_t>(out_h));
    store(kept.view_rows, 0, out_h, frame.origin_y + dy[p], background.height(),
          [&background](std::int32_t y) { return background.row_of(y); }, kept.rows[p]);
  }

  kept.runs.clear();
  if (s == 1) {
    for (std::int32_t x = 0; x < out_w; ++x) {
      const std::int32_t stored = kept.columns[static_cast<std::size_t>(x)];
      const std::int32_t part = x < kept.split_output ? 0 : 1;
      // A run grows only while the part stays the same and the next stored column directly
      // follows. The wrap at the ring's edge therefore starts a new run. For example, stored 30,
      // 31, 0, 1 in a 32-wide ring give two runs of two.
      if (!kept.runs.empty() && kept.runs.back().part == part &&
          kept.runs.back().stored + kept.runs.back().length == stored) {
        ++kept.runs.back().length;
      } else {
        kept.runs.push_back({x, stored, 1, part});
      }
    }
  }

  if (kept.scenery_over) {
    const MarginGrid& grid = frame.buffers.grid;
    // Each grid column gets a half-open range of output columns; {0, 0} means none yet.
    kept.scenery_columns.assign(static_cast<std::size_t>(grid.columns), {0, 0});
    for (std::int32_t x = 0; x < out_w; ++x) {
      const std::int32_t lx = frame.origin_x + kept.view_columns[static_cast<std::size_t>(x)];
      // The arithmetic shift floors negative level columns to their cell. Because view columns
      // never decrease, each grid column's outputs are contiguous, so extending range[1] covers
      // them all.
      const std::int32_t column = (lx >> 4) - grid.first_column;
      if (column < 0 || column >= grid.columns) {
        continue;
      }
      std::array<std::int32_t, 2>& range = kept.scenery_columns[static_cast<std::size_t>(column)];
      if (range[0] == range[1]) {
        range = {x, x + 1};
      } else {
        range[1] = x + 1;
      }
    }
  }
}

// The scenery cells of the margin grid row that output row y shows, or none.
const MarginCell* scenery_row(const PictureFrame& frame, std::int32_t y) {
  const MarginGrid& grid = frame.buffers.grid;
  const std::int32_t ly = frame.origin_y + frame.buffers.kept.view_rows[static_cast<std::size_t>(y)];
  // Level row to grid row by the same floor by 16 that map_outputs uses for columns.
  const std::int32_t row = (ly >> 4) - grid.first_row;
  if (row < 0 || row >= grid.rows) {
    return nullptr;
  }
  return grid.base.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns);
}

// The shaded tile that a scenery cell shows at level point (lx, ly).
const TilePlanes& scenery_tile(const PictureFrame& frame, const MarginCell& cell, std::int32_t lx, std::int32_t ly) {
  // choose_source sets scenery_over only after checking that every present cell's metatile is
  // inside the table. quarter_of picks which of the four 8x8 tiles covers the point.
  const std::array<std::uint8_t, 4>& quarters = frame.input.metatiles[cell.metatile].tiles;
  return frame.buffers.tiles.planes()[quarters[quarter_of(lx, ly)]];
}

// Output row y's scenery: every present cell of the grid over the ring.
void lay_scenery_over(const PictureFrame& frame, std::int32_t y, std::uint8_t* row) {
  const KeptLevelPicture& kept = frame.buffers.kept;
  const MarginCell* const cells = scenery_row(frame, y);
  if (cells == nullptr) {
    return;
  }
  const std::int32_t ly = frame.origin_y + kept.view_rows[static_cast<std::size_t>(y)];
  // The offset of the point's pixel row inside the tile's 8x8 values.
  const auto tile_row = static_cast<std::size_t>(ly & 7) * 8;
  for (std::size_t column = 0; column < kept.scenery_columns.size(); ++column) {
    if (!cells[column].present) {
      continue;
    }
    const std::array<std::int32_t, 2> range = kept.scenery_columns[column];
    const std::int32_t first_lx = frame.origin_x + kept.view_columns[static_cast<std::size_t>(range[0])];
    const std::int32_t span = range[1] - range[0];
    // The fast path needs scale 1 and a range whose last output shows level column first_lx + span
    // - 1, meaning every output in it shows a consecutive level column.
    if (frame.scale == 1 && span > 0 &&
        frame.origin_x + kept.view_columns[static_cast<std::size_t>(range[1] - 1)] == first_lx + span - 1) {
      // Consecutive level columns: copied a tile row's part at a time.
      for (std::int32_t x = range[0]; x < range[1];) {
        const std::int32_t lx = first_lx + (x - range[0]);
        // Copies up to the end of the current 8-pixel tile row. For example, lx = 13 copies 3
        // bytes, and the next copy starts at lx = 16 in the next tile.
        const std::int32_t n = std::min(8 - (lx & 7), range[1] - x);
        std::memcpy(row + x, scenery_tile(frame, cells[column], lx, ly).values.data() + tile_row + static_cast<std::size_t>(lx & 7),
                    static_cast<std::size_t>(n));
        x += n;
      }
      continue;
    }
    for (std::int32_t x = range[0]; x < range[1]; ++x) {
      const std::int32_t lx = frame.origin_x + kept.view_columns[static_cast<std::size_t>(x)];
      row[x] = scenery_tile(frame, cells[column], lx, ly).values[tile_row + static_cast<std::size_t>(lx & 7)];
    }
  }
}

}  // namespace

void reset_kept_window(const PictureFrame& frame) {
  LevelPictureBuffers& buffers = frame.buffers;
  LayerStack& stack = buffers.stack;
  const std::int32_t w = frame.view.width;
  const std::int32_t h = frame.view.height;
  const auto cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // A change of view size reallocates the whole window cleared and drops the background plane.
  if (stack.width != w || stack.height != h || stack.window.size() != cells) {
    stack.width = w;
    stack.height = h;
    stack.border = 0;
    stack.background.clear();
    stack.window.assign(cells, WindowPixel{0, 0, 0});
  } else {
    // Otherwise only the band the last bar wrote is cleared, held to the view's rows. The band is
    // then left empty until the bar is drawn again.
    for (std::int32_t y = std::max(buffers.window_rows_begin, 0); y < std::min(buffers.window_rows_end, h); ++y) {
      const std::span<WindowPixel> row = stack.window_row(y);
      std::fill(row.begin(), row.end(), WindowPixel{0, 0, 0});
    }
  }
  buffers.window_rows_begin = 0;
  buffers.window_rows_end = 0;
  stack.objects.clear();
}

void compose_kept_background(const PictureFrame& frame, video::ShadeFrame& out) {
  // The maps are rebuilt every frame, before any row below reads them.
  map_outputs(frame);
  const KeptLevelPicture& kept = frame.buffers.kept;
  const LayerStack& stack = frame.buffers.stack;
  const std::int32_t s = frame.scale;
  const std::int32_t w = frame.view.width;
  const std::int32_t out_w = s * w;
  const std::int32_t out_h = s * frame.view.height;
  const std::int32_t split_output = kept.split_output;
  const bool split = split_output < out_w;

  // The window band held to the view's rows, which is the same range pack_window_rows is given.
  const std::int32_t band_begin = std::max(frame.buffers.window_rows_begin, 0);
  const std::int32_t band_end = std::min(frame.buffers.window_rows_end, frame.view.height);
  KeptLevelPicture::StatusBar& bar = frame.buffers.kept.status_bar;
  // Only scale 1 reads the packed bytes, so larger scales never pack.
  if (s == 1) {
    pack_window_rows(stack, band_begin, band_end, bar);
  }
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
    const auto at = static_cast<std::size_t>(y);
    // An output row showing the same view row as the one above, from the same window row, would
    // produce the same pixels. It is copied instead, which skips the scenery and window steps as
    // well.
    if (y > 0 && kept.view_rows[at] == kept.view_rows[at - 1] && view_row == (y - 1) / s) {
      std::memcpy(row, row - out_w, static_cast<std::size_t>(out_w));  // a repeated source row
      continue;
    }
    const std::array<const std::uint8_t*, 2> values = {
        part_background(kept, 0).values(kept.rows[0][at]),
        split ? part_background(kept, 1).values(kept.rows[1][at]) : nullptr};
    if (s == 1) {
      for (const KeptLevelPicture::Run& run : kept.runs) {
        std::memcpy(row + run.output, values[static_cast<std::size_t>(run.part)] + run.stored,
                    static_cast<std::size_t>(run.length));
      }
    } else {
      for (std::int32_t x = 0; x < split_output; ++x) {
        row[x] = values[0][columns[x]];
      }
      for (std::int32_t x = split_output; x < out_w; ++x) {
        row[x] = values[1][columns[x]];
      }
    }
    if (kept.scenery_over) {
      lay_scenery_over(frame, y, row);
    }
    // Whether the window row has any present pixel is worked out once per view row, not once per
    // output row.
    if (view_row != window_row) {
      window_row = view_row;
      window_used = view_row >= band_begin && view_row < band_end && window_row_used(stack, view_row);
    }
    if (window_used) {
      // Window cell c covers output columns s*c .. s*c + s - 1.
      const WindowPixel* const window =
          stack.window.data() + static_cast<std::size_t>(view_row) * static_cast<std::size_t>(w);
      if (s == 1) {
        // The packed bytes start at the band's first row, so the index is taken relative to
        // band_begin.
        const std::size_t at =
            static_cast<std::size_t>(view_row - band_begin) * static_cast<std::size_t>(w);
        lay_packed_window_row(bar.values.data() + at, bar.masks.data() + at, row, w);
        // The packed select already laid the whole row, so the scaled path below is skipped.
        continue;
      }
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

void paint_kept_sprites(const PictureFrame& frame, video::ShadeFrame& out) {
  const KeptLevelPicture& kept = frame.buffers.kept;
  const LayerStack& stack = frame.buffers.stack;
  const std::int64_t s = frame.scale;
  const std::int64_t out_w = out.width;
  const std::int64_t out_h = out.height;
  // The colour that a behind-priority sprite pixel tests. It is the window's colour where present,
  // then the scenery laid over, then the kept background. Sprites painted earlier in this pass do
  // not count.
  const auto background_colour = [&](std::int64_t x, std::int64_t y) {
    const WindowPixel& cell = stack.window[static_cast<std::size_t>((y / s) * stack.width + x / s)];
    if (cell.is_present()) {
      return cell.colour;
    }
    const auto column = static_cast<std::size_t>(x);
    const auto row = static_cast<std::size_t>(y);
    if (kept.scenery_over) {
      if (const MarginCell* const cells = scenery_row(frame, static_cast<std::int32_t>(y))) {
        const std::int32_t lx = frame.origin_x + kept.view_columns[column];
        const std::int32_t grid_column = (lx >> 4) - frame.buffers.grid.first_column;
        if (grid_column >= 0 && grid_column < frame.buffers.grid.columns && cells[grid_column].present) {
          const std::int32_t ly = frame.origin_y + kept.view_rows[row];
          return scenery_tile(frame, cells[grid_column], lx, ly)
              .colours[static_cast<std::size_t>((ly & 7) * 8 + (lx & 7))];
        }
      }
    }
    const std::size_t part = x < kept.split_output ? 0 : 1;
    return part_background(kept, part).colours(kept.rows[part][row])[kept.columns[column]];
  };
  std::uint8_t* const pixels = out.pixels.data();
  // Tiles are painted from last to first, so an earlier tile overwrites a later one wherever both
  // draw.
  for (auto tile = stack.objects.rbegin(); tile != stack.objects.rend(); ++tile) {
    // The tile's top-left corner in output pixels: its view position times the scale, plus its own
    // output offset.
    const std::int64_t origin_x = s * tile->x + tile->offset_x;
    const std::int64_t origin_y = s * tile->y + tile->offset_y;
    // Tiles wholly outside the output are skipped; the rest are clipped to it below.
    if (origin_x >= out_w || origin_y >= out_h || origin_x + 8 * s <= 0 || origin_y + 8 * s <= 0) {
      continue;
    }
    const std::int64_t x0 = std::max<std::int64_t>(origin_x, 0);
    const std::int64_t x1 = std::min<std::int64_t>(origin_x + 8 * s, out_w);
    const std::int64_t y0 = std::max<std::int64_t>(origin_y, 0);
    const std::int64_t y1 = std::min<std::int64_t>(origin_y + 8 * s, out_h);
    // For example, with s = 3 and origin_x = -4, output 0 shows tile column 4 / 3 = 1, which has
    // already filled 4 % 3 = 1 output, the one at -1.
    const std::int64_t first_column = (x0 - origin_x) / s;  // tile column of output column x0
    const std::int64_t first_repeat = (x0 - origin_x) % s;  // outputs it has filled before x0
    if (s == 1) {
      for (std::int64_t y = y0; y < y1; ++y) {
        const LayerPixel* const source = tile->pixels.data() + (y - origin_y) * 8;
        std::uint8_t* const row = pixels + y * out_w;
        // Without behind pixels in the row, the background is never consulted.
        if (std::none_of(source, source + 8, [](LayerPixel p) { return p.object_code() == kObjectBehind; })) {
          // No pixel of the row waits on the background: a select per pixel, without branches.
          for (std::int64_t x = x0; x < x1; ++x) {
            const LayerPixel pixel = source[x - origin_x];
            row[x] = pixel.object_code() == kObjectEmpty ? row[x] : pixel.object_value();
          }
          continue;
        }
        for (std::int64_t x = x0; x < x1; ++x) {
          const LayerPixel pixel = source[x - origin_x];
          const std::uint8_t code = pixel.object_code();
          // A behind pixel shows only where the background colour there is 0.
          if (code == kObjectEmpty || (code == kObjectBehind && background_colour(x, y) != 0)) {
            continue;
          }
          row[x] = pixel.object_value();
        }
      }
      continue;
    }
    for (std::int64_t y = y0; y < y1; ++y) {
      // Each tile row repeats for s output rows.
      const LayerPixel* const source = tile->pixels.data() + (y - origin_y) / s * 8;
      std::uint8_t* const row = pixels + y * out_w;
      std::int64_t column = first_column;
      std::int64_t repeat = first_repeat;
      for (std::int64_t x = x0; x < x1; ++x) {
        const LayerPixel pixel = source[column];
        // The column advances after every s outputs, continuing from the count worked out at x0.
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

}  // namespace orv2::render
