// The level picture's background: every bordered view pixel samples the metatile layout at a
// level point folded into the wrap ring, by spans of up to eight pixels of one tile row.

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/render/level_picture_parts.hpp"

namespace orv2::render {
namespace {

std::int32_t fold(std::int32_t value, std::int32_t size) {
  const std::int32_t r = value % size;
  return r < 0 ? r + size : r;
}

// Turns layout cells into the four tile numbers to draw, for one frame.
class CellSampler {
 public:
  CellSampler(const LevelPictureInput& input, const player::ChangedCells& changed)
      : input_(input),
        changed_(changed),
        columns_(static_cast<std::int32_t>(input.layout.dims.width) * 16),
        rows_(static_cast<std::int32_t>(input.layout.dims.height) * 16) {}

  // What one level row needs: its layout cells.
  struct Row {
    const std::uint8_t* cells = nullptr;  // the row's layout cells, or none below the layout
    std::int32_t cell_count = 0;          // cells of the row inside the layout bytes
    std::uint64_t first_cell = 0;         // cell number of column 0
  };

  Row row(std::int32_t level_row) const {
    Row out;
    out.first_cell = static_cast<std::uint64_t>(level_row) * static_cast<std::uint64_t>(columns_);
    if (level_row < rows_ && out.first_cell < input_.layout.cells.size()) {
      out.cells = input_.layout.cells.data() + out.first_cell;
      out.cell_count = static_cast<std::int32_t>(std::min<std::uint64_t>(
          static_cast<std::uint64_t>(columns_), input_.layout.cells.size() - out.first_cell));
    }
    return out;
  }

  // The quarters of cell `column` of a row, null when the pixel is skipped; or the metatile id
  // when it is outside the table.
  std::expected<const std::array<std::uint8_t, 4>*, std::uint8_t> quarters(const Row& row,
                                                                           std::int32_t column) const {
    if (column >= columns_) {
      return nullptr;
    }
    const std::uint64_t cell = row.first_cell + static_cast<std::uint64_t>(column);
    if (!changed_.empty() && cell <= 0xFFFFFFFF) {
      if (const auto m = changed_.find(static_cast<std::uint32_t>(cell))) {
        if (*m >= input_.metatiles.size()) {
          return std::unexpected(*m);
        }
        return *m == kBlankOverrideMetatile ? &kBlankOverrideQuarters : &input_.metatiles[*m].tiles;
      }
    }
    if (column >= row.cell_count) {
      return nullptr;
    }
    const std::uint8_t m = row.cells[column];
    if (m >= input_.metatiles.size()) {
      return std::unexpected(m);
    }
    return &input_.metatiles[m].tiles;
  }

 private:
  const LevelPictureInput& input_;
  const player::ChangedCells& changed_;
  std::int32_t columns_;
  std::int32_t rows_;
};

// Draws `count` pixels of level row `ly` from level column `lx` on, into `out`, a metatile
// cell at a time; or gives the first metatile id outside the table.
std::expected<void, std::uint8_t> draw_run(const CellSampler& sampler, std::span<const ShadedTile> tiles,
                                           LayerPixel* out, std::int32_t count, std::int32_t lx,
                                           std::int32_t ly) {
  const CellSampler::Row row = sampler.row(ly >> 4);
  const int tile_row = ly & 7;
  const unsigned half = quarter_of(0, ly);
  const std::int32_t end = lx + count;
  std::int32_t x = lx;
  while (x < end) {
    const std::int32_t column = x >> 4;
    const std::int32_t cell_end = std::min((column + 1) * 16, end);
    const auto cell = sampler.quarters(row, column);
    if (!cell) {
      return std::unexpected(cell.error());
    }
    const std::array<std::uint8_t, 4>* quarters = *cell;
    if (quarters == nullptr) {
      x = cell_end;
      continue;
    }
    while (x < cell_end) {
      const std::int32_t first = x & 7;
      const std::int32_t n = std::min(8 - first, cell_end - x);
      const LayerPixel* source = tiles[(*quarters)[half + ((x >> 3) & 1)]].row(tile_row) + first;
      if (n == 8) {  // a whole tile row: a fixed-size copy, done inline
        std::memcpy(out + (x - lx), source, 8 * sizeof(LayerPixel));
      } else {
        std::memcpy(out + (x - lx), source, static_cast<std::size_t>(n) * sizeof(LayerPixel));
      }
      x += n;
    }
  }
  return {};
}

}  // namespace

std::expected<void, std::string> draw_picture_background(const PictureFrame& frame) {
  const LevelPictureInput& input = frame.input;
  LayerStack& stack = frame.buffers.stack;
  const CellSampler sampler(input, frame.buffers.changed);

  const std::int32_t m = frame.border;
  const std::int32_t x_begin = -m;
  const std::int32_t x_end = frame.view.width + m;

  // Up to two regions per row: the split region uses the split offsets and its own ring origin.
  struct Region {
    std::int32_t begin, end;  // view columns
    std::int32_t dx, dy;      // offsets of the region
    std::int32_t ring_x, ring_y;
  };
  std::array<Region, 2> regions{};
  std::size_t region_count = 0;
  const auto region = [&](std::int32_t begin, std::int32_t end, bool in_split) {
    if (begin >= end) {
      return;
    }
    const std::int32_t dx = in_split ? frame.input.draw->split_offset_x : 0;
    const std::int32_t dy = in_split ? frame.input.draw->split_offset_y : 0;
    regions[region_count++] = {
        begin,
        end,
        dx,
        dy,
        in_split ? std::clamp(frame.origin_x + dx, 0, frame.ring_max_x) : frame.ring_x,
        in_split ? std::clamp(frame.origin_y + dy, 0, frame.ring_max_y) : frame.ring_y};
  };
  if (frame.split) {
    // Columns at or right of the split column are in the split region, unless the mode is 1
    // (a transition right), which flips the two.
    const bool flipped = input.draw->split_mode != 0;
    const std::int32_t boundary = std::clamp(input.draw->split_column - frame.origin_x, x_begin, x_end);
    region(x_begin, boundary, flipped);
    region(boundary, x_end, !flipped);
  } else {
    region(x_begin, x_end, false);
  }

  for (std::int32_t y = -m; y < frame.view.height + m; ++y) {
    LayerPixel* const row = stack.background_row(y).data();
    for (std::size_t r = 0; r < region_count; ++r) {
      const Region& part = regions[r];
      const std::int32_t ly =
          part.ring_y + fold(frame.origin_y + part.dy + y - part.ring_y, frame.ring_height);
      std::int32_t x = part.begin;
      while (x < part.end) {
        // A run of consecutive level columns, up to where the ring folds back.
        const std::int32_t lx =
            part.ring_x + fold(frame.origin_x + part.dx + x - part.ring_x, frame.ring_width);
        const std::int32_t run = std::min(part.end - x, part.ring_x + frame.ring_width - lx);
        if (const auto drawn = draw_run(sampler, frame.buffers.tiles.shaded(), row + (x + m), run, lx, ly); !drawn) {
          return std::unexpected(metatile_error(drawn.error()));
        }
        x += run;
      }
    }
  }
  return {};
}

}  // namespace orv2::render
