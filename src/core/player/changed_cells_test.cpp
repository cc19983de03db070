/*
 * Tests ChangedCells, a list of metatile overrides kept in first-change order with an index for
 * lookup. Setting a cell again replaces its record where it stands, including cells numbered past
 * kIndexedCells. clear empties the records and the index together. A list built from an
 * initializer keeps a duplicated cell, and find returns its first record.
 */
#include "core/player/changed_cells.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orv2::player {
namespace {

// Copies the records into a vector so that whole lists can be compared with EXPECT_EQ.
std::vector<MetatileOverride> records_of(const ChangedCells& cells) {
  return {cells.records().begin(), cells.records().end()};
}

TEST(ChangedCells, KeepsFirstChangeOrderAndReplacesInPlace) {
  ChangedCells cells;
  cells.set(700, 0x10);
  cells.set(3, 0x20);
  cells.set(700, 0x30);  // the same cell again: replaced where it stands
  // A cell past kIndexedCells, set twice, still ends with one record holding the later value.
  cells.set(ChangedCells::kIndexedCells + 5, 0x40);
  cells.set(ChangedCells::kIndexedCells + 5, 0x41);
  EXPECT_EQ(records_of(cells), (std::vector<MetatileOverride>{
                                   {700, 0x30}, {3, 0x20}, {ChangedCells::kIndexedCells + 5, 0x41}}));
  EXPECT_EQ(cells.find(700), 0x30);
  EXPECT_EQ(cells.find(3), 0x20);
  EXPECT_EQ(cells.find(ChangedCells::kIndexedCells + 5), 0x41);
  EXPECT_EQ(cells.find(4), std::nullopt);
  EXPECT_EQ(cells.find(100000), std::nullopt);  // beyond the index grown so far
}

TEST(ChangedCells, ClearForgetsEveryCellAndTheIndexFollows) {
  ChangedCells cells;
  for (std::uint32_t cell = 0; cell < 1024; ++cell) {
    // Cells go up to 3069, spaced by 3, so the index has to grow; 1000 cast to a byte is 232,
    // which find(3000) must return.
    cells.set(cell * 3, static_cast<std::uint8_t>(cell));
  }
  EXPECT_EQ(cells.find(3 * 1000), static_cast<std::uint8_t>(1000));
  cells.clear();
  EXPECT_TRUE(cells.empty());
  EXPECT_EQ(cells.find(3 * 1000), std::nullopt);
  cells.set(6, 0x55);
  EXPECT_EQ(records_of(cells), (std::vector<MetatileOverride>{{6, 0x55}}));
  // Cell 3 was set before the clear, so this checks that the index kept no stale entry.
  EXPECT_EQ(cells.find(3), std::nullopt);
}

TEST(ChangedCells, AListWithACellTwiceFindsItsFirstRecord) {
  const ChangedCells cells = {{9, 1}, {4, 2}, {9, 3}};
  EXPECT_EQ(cells.size(), 3u);  // the records stay as given
  EXPECT_EQ(cells.find(9), 1);
  EXPECT_EQ(cells.find(4), 2);
  ChangedCells copy = cells;
  copy.set(9, 7);
  EXPECT_EQ(copy.find(9), 7);
  EXPECT_EQ(cells.find(9), 1);  // copies do not share their index
  // Copies compare unequal once their records differ.
  EXPECT_NE(copy, cells);
}

}  // namespace
}  // namespace orv2::player
