// The level picture's background: every bordered view pixel samples the metatile layout at a
// level point folded into the wrap ring, by spans of up to eight pixels of one tile row.

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/render/level_picture_parts.hpp"

namespace orv2::render::level_picture {
namespace {

constexpr std::array<std::uint8_t, 4> kBlankOverrideQuarters = {kBlankOverrideTile, kBlankOverrideTile,
                                                                 kBlankOverrideTile, kBlankOverrideTile};

std::int32_t fold(std::int32_t value, std::int32_t size) {
  const std::int32_t r = value % size;
  return r < 0 ? r + size : r;
}

// The first override record of each cell, found by binary search in an index of
// (cell << 32 | record index) kept sorted; the lowest index of a cell is its first record.
void build_override_index(std::span<const level::MetatileOverride> overrides, std::vector<std::uint64_t>& index) {
  index.resize(overrides.size());
  for (std::size_t i = 0; i < overrides.size(); ++i) {
    index[i] = (std::uint64_t{overrides[i].cell} << 32) | i;
  }
  std::sort(index.begin(), index.end());
}

// Turns layout cells into the four tile numbers to draw, for one frame.
class CellSampler {
 public:
  CellSampler(const LevelPictureInput& input, std::span<const std::uint64_t> override_index)
      : input_(input),
        index_(override_index),
        columns_(static_cast<std::int32_t>(input.layout.dims.width) * 16),
        rows_(static_cast<std::int32_t>(input.layout.dims.height) * 16) {}

  // The quarters of cell (column, row): null when the pixel is skipped; `error` holds the
  // metatile id when it is outside the table.
  const std::array<std::uint8_t, 4>* quarters(std::int32_t column, std::int32_t row, int& error) const {
    if (column >= columns_) {
      return nullptr;
    }
    const std::uint64_t cell = static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(columns_) +
                               static_cast<std::uint64_t>(column);
    if (!index_.empty()) {
      const auto found = std::lower_bound(index_.begin(), index_.end(), cell << 32);
      if (found != index_.end() && (*found >> 32) == cell) {
        const std::uint8_t m = input_.overrides[static_cast<std::size_t>(*found & 0xFFFFFFFF)].metatile;
        if (m >= input_.metatiles.size()) {
          error = m;
          return nullptr;
        }
        return m == kBlankOverrideMetatile ? &kBlankOverrideQuarters : &input_.metatiles[m].tiles;
      }
    }
    if (row >= rows_ || cell >= input_.layout.cells.size()) {
      return nullptr;
    }
    const std::uint8_t m = input_.layout.cells[static_cast<std::size_t>(cell)];
    if (m >= input_.metatiles.size()) {
      error = m;
      return nullptr;
    }
    return &input_.metatiles[m].tiles;
  }

 private:
  const LevelPictureInput& input_;
  std::span<const std::uint64_t> index_;
  std::int32_t columns_;
  std::int32_t rows_;
};

// Draws `count` pixels of level row `ly` from level column `lx` on, into `out`.
bool draw_run(const CellSampler& sampler, const std::vector<ShadedTile>& tiles, LayerPixel* out, std::int32_t count,
              std::int32_t lx, std::int32_t ly, int& error) {
  const std::int32_t row = ly >> 4;
  const int tile_row = ly & 7;
  std::int32_t cached_column = -1;
  const std::array<std::uint8_t, 4>* quarters = nullptr;
  std::int32_t i = 0;
  while (i < count) {
    const std::int32_t x = lx + i;
    const std::int32_t first = x & 7;
    const std::int32_t n = std::min(8 - first, count - i);
    const std::int32_t column = x >> 4;
    if (column != cached_column) {
      cached_column = column;
      quarters = sampler.quarters(column, row, error);
      if (error >= 0) {
        return false;
      }
    }
    if (quarters != nullptr) {
      const ShadedTile& tile = tiles[(*quarters)[quarter_of(x, ly)]];
      std::memcpy(out + i, tile.row(tile_row) + first, static_cast<std::size_t>(n) * sizeof(LayerPixel));
    }
    i += n;
  }
  return true;
}

}  // namespace

std::expected<void, std::string> draw_background(const Frame& frame) {
  const LevelPictureInput& input = frame.input;
  LayerStack& stack = frame.buffers.stack;
  build_override_index(input.overrides, frame.buffers.override_index);
  const CellSampler sampler(input, frame.buffers.override_index);

  const std::int32_t m = frame.border;
  const std::int32_t x_begin = -m;
  const std::int32_t x_end = frame.view.width + m;

  // Up to two regions per row: the split region uses the split offsets and its own ring origin.
  struct Region {
    std::int32_t begin, end;   // view columns
    std::int32_t dx, dy;       // offsets of the region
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
    regions[region_count++] = {begin,
                               end,
                               dx,
                               dy,
                               std::clamp(frame.origin_x + dx, 0, frame.ring_max_x),
                               std::clamp(frame.origin_y + dy, 0, frame.ring_max_y)};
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

  int error = -1;
  for (std::int32_t y = -m; y < frame.view.height + m; ++y) {
    LayerPixel* const row = stack.background_row(y).data();
    for (std::size_t r = 0; r < region_count; ++r) {
      const Region& part = regions[r];
      const std::int32_t ly = part.ring_y + fold(frame.origin_y + part.dy + y - part.ring_y, frame.ring_height);
      std::int32_t x = part.begin;
      while (x < part.end) {
        // A run of consecutive level columns, up to where the ring folds back.
        const std::int32_t lx = part.ring_x + fold(frame.origin_x + part.dx + x - part.ring_x, frame.ring_width);
        const std::int32_t run = std::min(part.end - x, part.ring_x + frame.ring_width - lx);
        if (!draw_run(sampler, frame.buffers.tiles, row + (x + m), run, lx, ly, error)) {
          return std::unexpected(metatile_error(static_cast<unsigned>(error)));
        }
        x += run;
      }
    }
  }
  return {};
}

}  // namespace orv2::render::level_picture
