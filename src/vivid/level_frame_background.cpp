// The colour level picture's background: the layout sampled through a wrap ring as the console's
// 256-pixel background map folds it, and the margin pass that draws wide views from the level
// itself, with scenery beside it. Both work by runs of pixels inside one tile row.

#include <algorithm>
#include <array>
#include <vector>

#include <fmt/format.h>

#include "vivid/level_frame_parts.hpp"

namespace orv2::vivid {
namespace {

// Applies only to changed cells; the layout's own metatile 24 goes through the metatile table like
// any other.
constexpr std::uint8_t kBlankOverrideMetatile = 24;  // a changed cell of 24 shows tile 255
constexpr std::uint8_t kBlankOverrideTile = 255;

// Remainder in [0, divisor): -3 mod 256 gives 253.
std::int64_t positive_mod(std::int64_t value, std::int64_t divisor) {
  const std::int64_t r = value % divisor;
  return r < 0 ? r + divisor : r;
}

// The byte of a background tile in its bank: console 0x9000 + 16t below 128, 0x8800 + 16(t - 128)
// from 128, the bank starting at 0x8000.
std::size_t background_tile_offset(std::uint8_t tile) {
  // Tile 5 gives 0x1050; tile 130 gives 0x820.
  return tile < 128 ? 0x1000 + std::size_t{tile} * 16 : std::size_t{tile} * 16;
}

// Which 8x8 tile of a 16x16 metatile holds the point: 0 top-left, 1 top-right, 2 bottom-left, 3
// bottom-right. x 12, y 3 gives 1.
unsigned quadrant(std::int64_t x, std::int64_t y) {
  return static_cast<unsigned>(2 * ((y >> 3) & 1) + ((x >> 3) & 1));
}

// What a run of pixels shows.
struct TileChoice {
  // A default choice leaves the pixels alone; {false, true} paints them black.
  bool keep = true;  // the pixels keep their value
  bool black = false;
  std::uint8_t tile = 0;
  std::uint8_t attr = 0;
};

// Tiles beyond the attribute list take attribute 0.
std::uint8_t attribute_of(const VividFrameContext& frame, std::uint8_t tile) {
  return tile < frame.tile_attrs.size() ? frame.tile_attrs[tile] : 0;
}

// The run of `n` pixels from view column `start` showing `choice` from tile column `column`.
std::expected<TileRun, std::string> make_run(const VividFrameContext& frame, const TileChoice& choice,
                                             std::int64_t start, std::int64_t n, std::int64_t column,
                                             std::uint8_t region) {
  TileRun run;
  run.start = static_cast<std::int32_t>(start);
  run.length = static_cast<std::int32_t>(n);
  run.region = region;
  run.column = static_cast<std::uint8_t>(column);
  run.black = choice.black;
  if (!choice.keep && !choice.black) {
    // Only a drawn tile is decoded; kept and black runs carry no tile.
    auto tile = frame.buffers.decoded.samples(choice.attr, background_tile_offset(choice.tile));
    if (!tile) return std::unexpected(tile.error().message());
    run.tile = *tile;
  }
  return run;
}

// Writes the runs into one background row; `rows` gives each region's tile row.
void write_runs(std::span<const TileRun> runs, video::VqxSample* out, std::int64_t border,
                const std::array<std::int64_t, 2>& rows) {
  for (const TileRun& run : runs) {
    video::VqxSample* const at = out + (run.start + border);
    if (run.black) {
      std::fill_n(at, run.length, video::VqxSample{0, 0, 0});
      continue;
    }
    if (run.tile == nullptr) continue;
    // Starts at the run's column inside the tile, in the tile row given by the low three bits of
    // its region's level row.
    const video::VqxSample* source = run.tile->data() + 8 * (rows[run.region] & 7) + run.column;
    std::copy_n(source, run.length, at);
  }
}

// The ring sample at level point (x, y), both non-negative.
std::expected<TileChoice, std::string> ring_choice(const VividFrameContext& frame, std::int64_t x, std::int64_t y) {
  const level_docs::LayoutGeometry dims = frame.level.working_layout.geometry();
  const std::int64_t columns = std::int64_t{dims.width} * 16;
  const std::int64_t rows = std::int64_t{dims.height} * 16;
  // Points right of the layout keep their pixels.
  if (x / 16 >= columns) return TileChoice{};
  const std::int64_t cell = x / 16 + columns * (y / 16);
  const unsigned q = quadrant(x, y);
  // Changed cells are checked before the row bound, so an override below the layout still shows.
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
  // The entry's 32x32 attribute map, indexed by 8-pixel tile position, replaces the attribute only
  // for unchanged layout cells.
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
  // The two regions' origins (the second only with a split) and their ring origins.
  struct Region {
    std::int64_t ax, ay, rx, ry;
  };
  std::array<Region, 2> regions{};
  for (std::size_t i = 0; i < 2; ++i) {
    Region& region = regions[i];
    region.ax = frame.origin_x + (i == 1 ? frame.split_x : 0);
    region.ay = frame.origin_y + (i == 1 ? frame.split_y : 0);
    region.rx = ring_origin(region.ax, frame.level_width, frame.ring_width);
    region.ry = ring_origin(region.ay, frame.level_height, frame.ring_height);
  }
  // First view column at or right of the split column.
  const std::int64_t boundary = frame.split_column - frame.origin_x;

  std::vector<TileRun>& runs = frame.buffers.runs;
  std::array<std::int64_t, 2> band{-1, -1};
  // Runs are rebuilt only when a region's 8-row tile band changes and are reused for the other
  // rows of that band, including the border rows.
  for (std::int64_t r = -m; r < frame.height + m; ++r) {
    std::array<std::int64_t, 2> rows{};
    for (std::size_t i = 0; i < 2; ++i) {
      // Folds the row into [ry, ry + ring): ry 744 with ay + r = 1010 gives 744 + 10 = 754.
      rows[i] = regions[i].ry + positive_mod(regions[i].ay + r - regions[i].ry, frame.ring_height);
    }
    const std::array<std::int64_t, 2> key{rows[0] >> 3, frame.split ? rows[1] >> 3 : 0};
    if (key != band) {
      band = key;
      runs.clear();
      std::int64_t c = -m;
      while (c < end) {
        std::int64_t limit = end;
        std::uint8_t region = 0;
        if (frame.split) {
          const bool right = c >= boundary;
          // With split_second_left false, columns at or right of the boundary use region 1; with
          // it true, columns left of the boundary do. Left-side runs stop at the boundary.
          region = right != frame.split_second_left ? 1 : 0;
          if (!right) limit = std::min(limit, boundary);
        }
        const Region& at = regions[region];
        const std::int64_t x = at.rx + positive_mod(at.ax + c - at.rx, frame.ring_width);
        // Runs end at tile edges, at the ring's fold and at the split.
        const std::int64_t n = std::min({8 - (x & 7), at.rx + frame.ring_width - x, limit - c});
        auto choice = ring_choice(frame, x, rows[region]);
        if (!choice) return std::unexpected(std::move(choice.error()));
        auto run = make_run(frame, *choice, c, n, x & 7, region);
        if (!run) return std::unexpected(std::move(run.error()));
        runs.push_back(*run);
        c += n;
      }
    }
    write_runs(runs, frame.buffers.stack.background_row(static_cast<int>(r)).data(), m, rows);
  }
  return {};
}

std::expected<void, std::string> draw_vivid_margins(const VividFrameContext& frame, std::int32_t pad) {
  render::MarginGrid& grid = frame.buffers.grid;
  const level::LevelContext& level = frame.level;
  const std::int32_t view_y_bias = level.draw ? level.draw->view_y_bias : 0;
  // Collects the metatiles around the view, widened by `pad`, together with scenery, and then lays
  // the changed cells over them.
  render::collect_view_metatiles_into({frame.width, frame.height}, level.camera.x, level.camera.y, view_y_bias,
                                      level.camera.bounds(), pad, level.scenery, grid);
  render::apply_margin_overrides_in_place(grid, level.player.overrides);
  // A small view with no scenery cell leaves the ring pass's pixels untouched.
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
  // Order of precedence: scenery, then (small views keep pixels) black outside the level, then
  // changed cells, then the layout, and black past the layout's end.
  const auto cell_choice = [&](std::int64_t x, std::int64_t y) -> std::expected<TileChoice, std::string> {
    // An arithmetic shift floors, so x = -1 lands in column -1, not 0.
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
  std::vector<TileRun>& runs = frame.buffers.runs;
  std::int64_t band = 0;
  // A flag rather than a sentinel band, since bands left of or above the level are negative.
  bool have_band = false;
  for (std::int64_t r = -m; r < frame.height + m; ++r) {
    const std::int64_t y = frame.origin_y + r;
    if (!have_band || (y >> 3) != band) {
      have_band = true;
      band = y >> 3;
      runs.clear();
      std::int64_t c = -m;
      while (c < frame.width + m) {
        const std::int64_t x = frame.origin_x + c;
        const std::int64_t n = std::min<std::int64_t>(8 - (x & 7), frame.width + m - c);
        auto choice = cell_choice(x, y);
        if (!choice) return std::unexpected(std::move(choice.error()));
        auto run = make_run(frame, *choice, c, n, x & 7, 0);
        if (!run) return std::unexpected(std::move(run.error()));
        runs.push_back(*run);
        c += n;
      }
    }
    // Margin runs all use region 0, whose tile row is the low three bits of y.
    write_runs(runs, frame.buffers.stack.background_row(static_cast<int>(r)).data(), m, {y, y});
  }
  return {};
}

}  // namespace orv2::vivid
