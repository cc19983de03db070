/*
 * Checks that collect_view_metatiles sizes its grid from the camera origin and the pad in whole
 * 16-pixel cells and copies painted scenery into the base cells. It also checks that
 * apply_margin_overrides keeps only the first record for a cell, drops records outside the grid or
 * below the level, and clears the scenery under a kept override.
 */
#include "runtime/render/margin.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace orv2::render {
namespace {

// Bounds whose current rectangle and level size both equal the whole width by height level.
camera::CameraBounds level_bounds(std::int32_t width, std::int32_t height) {
  camera::CameraBounds bounds;
  bounds.current = {0, 0, width, height};
  bounds.level_width = width;
  bounds.level_height = height;
  return bounds;
}

// A failed build fails the test through EXPECT_TRUE but still returns an empty canvas, so the
// remaining checks can run.
scenery::SceneryCanvas canvas(const std::vector<scenery::SceneryPaint>& paints) {
  auto built = scenery::SceneryCanvas::from_paints(paints, 32);
  EXPECT_TRUE(built.has_value());
  return built.value_or(scenery::SceneryCanvas{});
}

TEST(MarginGrid, CoversTheViewAndItsPadInWholeCells) {
  const scenery::SceneryCanvas scenery = canvas({{-1, -1, 7}, {10, 9, 8}, {-3, 0, 9}});
  // 160 x 144 view, camera (80, 72): origin (0, 0). Pad 8: columns -1..10, rows -1..9.
  const MarginGrid grid = collect_view_metatiles({160, 144}, 80, 72, 0, level_bounds(512, 256), 8, scenery);
  EXPECT_EQ(grid.origin_x, 0);
  EXPECT_EQ(grid.origin_y, 0);
  EXPECT_EQ(grid.first_column, -1);
  EXPECT_EQ(grid.first_row, -1);
  // Columns: floor((0 - 8) / 16) = -1 to floor((0 + 160 + 8 - 1) / 16) = 10, so 12 cells. Rows: -1
  // to floor(151 / 16) = 9, so 11.
  EXPECT_EQ(grid.columns, 12);
  EXPECT_EQ(grid.rows, 11);
  // 512 / 16 = 32 and 256 / 16 = 16.
  EXPECT_EQ(grid.level_columns, 32);
  EXPECT_EQ(grid.level_rows, 16);
  EXPECT_EQ(grid.base[*grid.index(-1, -1)], (MarginCell{true, 7}));
  EXPECT_EQ(grid.base[*grid.index(10, 9)], (MarginCell{true, 8}));
  EXPECT_EQ(grid.base[*grid.index(0, 0)], MarginCell{});
  // Column -3 lies left of the first column, -1.
  EXPECT_FALSE(grid.index(-3, 0).has_value());  // painted, but outside the grid
  EXPECT_FALSE(grid.index(11, 0).has_value());

  // Without a pad an origin on a cell edge starts at that cell.
  const MarginGrid tight = collect_view_metatiles({160, 144}, 80, 72, 0, level_bounds(512, 256), 0, scenery);
  // Columns floor(0 / 16) = 0 to floor(159 / 16) = 9, and rows 0 to floor(143 / 16) = 8.
  EXPECT_EQ(tight.first_column, 0);
  EXPECT_EQ(tight.columns, 10);
  EXPECT_EQ(tight.rows, 9);
}

TEST(MarginGrid, TheFirstOverrideOfACellWinsAndHidesTheScenery) {
  const scenery::SceneryCanvas scenery = canvas({{2, 1, 7}, {3, 1, 7}});
  MarginGrid grid = collect_view_metatiles({160, 144}, 80, 72, 0, level_bounds(512, 256), 0, scenery);
  // Each record's first field is row * 32 + column, 32 being the level's column count. Row 16
  // equals level_rows, so it is the first row past the level.
  const std::vector<player::MetatileOverride> overrides = {
      {1 * 32 + 2, 5},   // cell (2, 1)
      {1 * 32 + 2, 6},   // the same cell again: ignored
      {16 * 32 + 0, 4},  // row 16 is below the level: ignored
      {2 * 32 + 20, 3},  // column 20 lies outside the grid: ignored
  };
  grid = apply_margin_overrides(grid, overrides);
  EXPECT_EQ(grid.overrides[*grid.index(2, 1)], (MarginCell{true, 5}));
  EXPECT_FALSE(grid.base[*grid.index(2, 1)].present);
  // Only the overridden cell loses its scenery; its neighbour keeps it.
  EXPECT_TRUE(grid.base[*grid.index(3, 1)].present);
  int present = 0;
  for (const MarginCell& cell : grid.overrides) {
    present += cell.present ? 1 : 0;
  }
  EXPECT_EQ(present, 1);
}

}  // namespace
}  // namespace orv2::render
