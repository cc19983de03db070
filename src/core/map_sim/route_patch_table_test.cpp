/*
 * Checks the route patch table and the slot writer. Sample patches are checked by their cell count
 * and their first and last cells, and the empty and out of range ids are checked to have no cells.
 * write_slots is checked to wrap a patch's offsets around the 32-wide overlay and to let a later
 * slot's cell replace an earlier one.
 */
#include "core/map_sim/route_patch_table.hpp"

#include <gtest/gtest.h>

#include "core/map_sim/map_sim.hpp"

namespace orv2::map_sim {
namespace {

TEST(RoutePatchTable, CellsOfSamplePatches) {
  struct Case {
    std::uint8_t id;
    std::size_t cells;
    PatchCell first, last;
  };
  // First and last follow writing order. Patch 23, for example, starts at column 2 and ends at
  // column 1.
  const Case cases[] = {
      {0, 10, {0, 0, 0x52}, {1, 4, 0x77}},   {6, 12, {0, 0, 0xBA}, {3, 2, 0xDD}},
      {7, 12, {0, 0, 0x30}, {3, 2, 0x3B}},   {11, 12, {0, 0, 0x90}, {3, 2, 0x9B}},
      {16, 1, {2, 14, 0x20}, {2, 14, 0x20}}, {23, 2, {2, 7, 0x27}, {1, 7, 0x26}},
      {30, 1, {11, 7, 0x2E}, {11, 7, 0x2E}}, {38, 1, {17, 17, 0x1E}, {17, 17, 0x1E}},
      {46, 1, {1, 0, 0x1E}, {1, 0, 0x1E}},   {52, 17, {14, 10, 0x15}, {19, 5, 0x2B}},
      {54, 1, {5, 12, 0x74}, {5, 12, 0x74}}, {57, 4, {15, 5, 0x2C}, {16, 6, 0x2F}},
  };
  for (const Case& c : cases) {
    const auto cells = route_patch(c.id);
    ASSERT_EQ(cells.size(), c.cells) << int(c.id);
    EXPECT_EQ(cells.front().column, c.first.column) << int(c.id);
    EXPECT_EQ(cells.front().row, c.first.row) << int(c.id);
    EXPECT_EQ(cells.front().tile, c.first.tile) << int(c.id);
    EXPECT_EQ(cells.back().column, c.last.column) << int(c.id);
    EXPECT_EQ(cells.back().row, c.last.row) << int(c.id);
    EXPECT_EQ(cells.back().tile, c.last.tile) << int(c.id);
  }
  // 47..51 are the empty patches, and 58 and 255 lie past the last id, 57.
  for (const std::uint8_t empty : {47, 48, 49, 50, 51, 58, 255})
    EXPECT_TRUE(route_patch(empty).empty()) << int(empty);
}

TEST(RoutePatchTable, SlotsWrapWithinTheOverlay) {
  MapSim map = MapSim::make();
  map.slots.ids[3] = 52;  // its cells reach column 19
  map.slots.positions[3] = SlotPosition{20, 30};
  // Position (20, 30) plus offset (14, 10) gives column 34 and row 40, which wrap to 2 and 8.
  map.write_slots();
  // (14, 10) lands at column 34 - 32 = 2, row 40 - 32 = 8.
  EXPECT_EQ(map.overlay[8 * 32 + 2], (OverlayCell{1, 0x15}));
  // (19, 5) lands at column 7, row 3.
  EXPECT_EQ(map.overlay[3 * 32 + 7], (OverlayCell{1, 0x2B}));
  // A later slot wins a shared cell.
  map.slots.ids[9] = 53;
  map.slots.positions[9] = SlotPosition{29, 28};  // (5, 12) -> column 2, row 8
  // write_slots rewrites every slot in index order, so slot 3 writes cell (2, 8) first and slot 9
  // then replaces it.
  map.write_slots();
  EXPECT_EQ(map.overlay[8 * 32 + 2], (OverlayCell{1, 0x68}));
}

}  // namespace
}  // namespace orv2::map_sim
