// The colour level picture's background: the layout sampled through a wrap ring as the console's
// 256-pixel background map folds it, and the margin pass that draws wide views from the level
// itself, with scenery beside it. Both work by runs of pixels inside one tile row.

#include <algorithm>

#include <fmt/format.h>

#include "vivid/level_frame_parts.hpp"

namespace orv2::vivid {
namespace {

constexpr std::uint8_t kBlankOverrideMetatile = 24;  // a changed cell of 24 shows tile 255
constexpr std::uint8_t kBlankOverrideTile = 255;

std::int64_t positive_mod(std::int64_t value, std::int64_t divisor) {
  const std::int64_t r = value % divisor;
  return r < 0 ? r + divisor : r;
}

// The byte of a background tile in its bank: console 0x9000 + 16t below 128, 0x8800 + 16(t - 128)
// from 128, the bank starting at 0x8000.
std::size_t background_tile_offset(std::uint8_t tile) {
  return tile < 128 ? 0x1000 + std::size_t{tile} * 16 : std::size_t{tile} * 16;
}

unsigned quadrant(std::int64_t x, std::int64_t y) {
  return static_cast<unsigned>(2 * ((y >> 3) & 1) + ((x >> 3) & 1));
}

// What a run of pixels shows.
struct TileChoice {
  bool keep = true;  // the pixels keep their value
  bool black = false;
  std::uint8_t tile = 0;
  std::uint8_t attr = 0;
};

std::uint8_t attribute_of(const VividFrameContext& frame, std::uint8_t tile) {
  return tile < frame.tile_attrs.size() ? frame.tile_attrs[tile] : 0;
}

// Writes n samples of row `row` of a tile from column `column` on.
std::expected<void, std::string> write_run(const VividFrameContext& frame, video::VqxSample* out, const TileChoice& choice,
                                           std::int64_t column, std::int64_t row, std::int64_t n) {
  if (choice.black) {
    std::fill_n(out, n, video::VqxSample{0, 0, 0});
    return {};
  }
  auto tile = frame.buffers.decoded.tile(choice.attr, background_tile_offset(choice.tile));
  if (!tile) return std::unexpected(tile.error().message());
  const auto flag = static_cast<std::uint8_t>(video::vqx_attr_priority(choice.attr) ? 1 : 0);
  const std::uint8_t palette = video::vqx_attr_palette(choice.attr);
  const std::uint8_t* source = (*tile)->data() + 8 * (video::vqx_attr_flip_y(choice.attr) ? 7 - row : row);
  if (video::vqx_attr_flip_x(choice.attr)) {
    for (std::int64_t i = 0; i < n; ++i) out[i] = {flag, source[7 - (column + i)], palette};
  } else {
    for (std::int64_t i = 0; i < n; ++i) out[i] = {flag, source[column + i], palette};
  }
  return {};
}

// The ring sample at level point (x, y), both non-negative.
std::expected<TileChoice, std::string> ring_choice(const VividFrameContext& frame, std::int64_t x, std::int64_t y) {
  const level_docs::LayoutGeometry dims = frame.level.working_layout.geometry();
  const std::int64_t columns = std::int64_t{dims.width} * 16;
  const std::int64_t rows = std::int64_t{dims.height} * 16;
  if (x / 16 >= columns) return TileChoice{};
  const std::int64_t cell = x / 16 + columns * (y / 16);
  const unsigned q = quadrant(x, y);
  if (const auto changed = frame.level.player.overrides.find(static_cast<std::uint32_t>(cell))) {
    if (*changed >= frame.table.size()) return std::unexpected(invalid_metatile_error(*changed));
    const std::uint8_t tile = *changed == kBlankOverrideMetatile ? kBlankOverrideTile : frame.table[*changed].tiles[q];
    return TileChoice{false, false, tile, attribute_of(frame, tile)};
  }
  const std::span<const std::uint8_t> layout = frame.level.working_layout.cells();
  if (y / 16 >= rows || static_cast<std::uint64_t>(cell) >= layout.size()) return TileChoice{};
  const std::uint8_t metatile = layout[static_cast<std::size_t>(cell)];
  if (metatile >= frame.table.size()) return std::unexpected(invalid_metatile_error(metatile));
  const std::uint8_t tile = frame.table[metatile].tiles[q];
  std::uint8_t attr = attribute_of(frame, tile);
  if (frame.entry != nullptr) {
    if (const auto mapped = frame.entry->attr_at(static_cast<std::uint64_t>((x / 8) % 32),
                                                 static_cast<std::uint64_t>((y / 8) % 32))) {
      attr = *mapped;
    }
  }
  return TileChoice{false, false, tile, attr};
}

}  // namespace

std::string invalid_metatile_error(unsigned metatile) {
  return fmt::format("invalid Vivid metatile {}", metatile);
}

std::expected<void, std::string> draw_vivid_background(const VividFrameContext& frame) {
  const std::int64_t m = frame.border;
  const std::int64_t end = frame.width + m;
  const auto ring_origin = [&](std::int64_t origin, std::int64_t level, std::int64_t ring) {
    // A view wider than the level leaves no room for the ring: it stays at 0.
    return std::clamp<std::int64_t>(origin, 0, std::max<std::int64_t>(level - ring, 0));
  };
  for (std::int64_t r = -m; r < frame.height + m; ++r) {
    video::VqxSample* const out = frame.buffers.stack.background_row(static_cast<int>(r)).data();
    std::int64_t c = -m;
    while (c < end) {
      std::int64_t limit = end;
      std::int64_t ax = frame.origin_x;
      std::int64_t ay = frame.origin_y;
      if (frame.split) {
        const std::int64_t boundary = frame.split_column - frame.origin_x;  // first column at or right of the split
        const bool right = c >= boundary;
        if (right != frame.split_second_left) {
          ax += frame.split_x;
          ay += frame.split_y;
        }
        if (!right) limit = std::min(limit, boundary);
      }
      const std::int64_t rx = ring_origin(ax, frame.level_width, frame.ring_width);
      const std::int64_t ry = ring_origin(ay, frame.level_height, frame.ring_height);
      const std::int64_t x = rx + positive_mod(ax + c - rx, frame.ring_width);
      const std::int64_t y = ry + positive_mod(ay + r - ry, frame.ring_height);
      const std::int64_t n = std::min({8 - (x & 7), rx + frame.ring_width - x, limit - c});
      auto choice = ring_choice(frame, x, y);
      if (!choice) return std::unexpected(std::move(choice.error()));
      if (!choice->keep) {
        if (auto written = write_run(frame, out + (c + m), *choice, x & 7, y & 7, n); !written) return written;
      }
      c += n;
    }
  }
  return {};
}

std::expected<void, std::string> draw_vivid_margins(const VividFrameContext& frame, std::int32_t pad) {
  render::MarginGrid& grid = frame.buffers.grid;
  const level::LevelContext& level = frame.level;
  const std::int32_t view_y_bias = level.draw ? level.draw->view_y_bias : 0;
  render::collect_view_metatiles_into({frame.width, frame.height}, level.camera.x, level.camera.y, view_y_bias,
                                      level.camera.bounds(), pad, level.scenery, grid);
  render::apply_margin_overrides_in_place(grid, level.player.overrides);
  if (!frame.large && std::none_of(grid.base.begin(), grid.base.end(),
                                   [](const render::MarginCell& cell) { return cell.present; })) {
    return {};  // small and exact views draw only scenery cells
  }

  const std::span<const level_docs::Metatile> own = frame.colours.metatiles.metatiles;
  const level_docs::LayoutGeometry dims = level.working_layout.geometry();
  const std::int64_t layout_columns = std::int64_t{dims.width} * 16;
  const std::int64_t layout_rows = std::int64_t{dims.height} * 16;
  const std::span<const std::uint8_t> layout = level.working_layout.cells();
  const auto metatile_choice = [&](std::uint8_t metatile, unsigned q, bool changed) -> std::expected<TileChoice, std::string> {
    if (metatile >= own.size()) return std::unexpected(invalid_metatile_error(metatile));
    const std::uint8_t tile = changed && metatile == kBlankOverrideMetatile ? kBlankOverrideTile : own[metatile].tiles[q];
    return TileChoice{false, false, tile, attribute_of(frame, tile)};
  };
  const auto cell_choice = [&](std::int64_t x, std::int64_t y) -> std::expected<TileChoice, std::string> {
    const std::int64_t column = x >> 4;  // floor, also left of the level
    const std::int64_t row = y >> 4;
    const std::int64_t gc = column - grid.first_column;
    const std::int64_t gr = row - grid.first_row;
    const bool in_grid = gc >= 0 && gc < grid.columns && gr >= 0 && gr < grid.rows;
    const std::size_t at = in_grid ? static_cast<std::size_t>(gr * grid.columns + gc) : 0;
    const unsigned q = quadrant(x, y);
    if (in_grid && grid.base[at].present) {
      const std::uint8_t metatile = grid.base[at].metatile;
      if (metatile >= own.size()) {
        return std::unexpected(fmt::format("scenery metatile {} is not in the level", metatile));
      }
      const std::uint8_t tile = own[metatile].tiles[q];
      return TileChoice{false, false, tile, attribute_of(frame, tile)};
    }
    if (!frame.large) return TileChoice{};
    if (x < 0 || y < 0 || column >= grid.level_columns || row >= grid.level_rows) return TileChoice{false, true};
    if (in_grid && grid.overrides[at].present) return metatile_choice(grid.overrides[at].metatile, q, true);
    const std::int64_t cell = column + layout_columns * row;
    if (column >= layout_columns || row >= layout_rows || static_cast<std::uint64_t>(cell) >= layout.size()) {
      return TileChoice{false, true};
    }
    return metatile_choice(layout[static_cast<std::size_t>(cell)], q, false);
  };

  const std::int64_t m = frame.border;
  for (std::int64_t r = -m; r < frame.height + m; ++r) {
    video::VqxSample* const out = frame.buffers.stack.background_row(static_cast<int>(r)).data();
    const std::int64_t y = frame.origin_y + r;
    std::int64_t c = -m;
    while (c < frame.width + m) {
      const std::int64_t x = frame.origin_x + c;
      const std::int64_t n = std::min<std::int64_t>(8 - (x & 7), frame.width + m - c);
      auto choice = cell_choice(x, y);
      if (!choice) return std::unexpected(std::move(choice.error()));
      if (!choice->keep) {
        if (auto written = write_run(frame, out + (c + m), *choice, x & 7, y & 7, n); !written) return written;
      }
      c += n;
    }
  }
  return {};
}

}  // namespace orv2::vivid
