/*
 * Checks the two tile figures. `most_common_tile` must pick the highest id on a tie, so an empty
 * grid gives {255, 0} and a grid of every id once gives {255, 1}. `used_tile_set` must return
 * ascending ids without repeats.
 */
#include "core/scenery/tile_counts.hpp"

#include <gtest/gtest.h>

namespace orv2::scenery {
namespace {

TEST(TileCounts, MostCommonTileGivesTiesToTheHighestId) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> cells;
    TileCount expected;
  };
  std::vector<std::uint8_t> tie(300, 0x01);
  // Cells 0..99 become 0x10 and cells 100..199 become 0x20, while cells 200..299 keep 0x01, so all
  // three ids tie at 100 and 0x20 must win.
  for (std::size_t i = 0; i < 100; ++i) tie[i] = 0x10, tie[100 + i] = 0x20;  // 0x01, 0x10, 0x20: 100 each
  const Case cases[] = {
      {"empty", {}, {255, 0}},
      {"one cell", {7}, {7, 1}},
      {"clear winner", {3, 3, 9}, {3, 2}},
      {"tie", tie, {0x20, 100}},
      {"every id once",
       [] {
         std::vector<std::uint8_t> all;
         for (unsigned i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
         return all;
       }(),
       {255, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(most_common_tile(c.cells), c.expected) << c.name;
}

TEST(TileCounts, UsedTileSetIsAscendingWithoutRepeats) {
  EXPECT_TRUE(used_tile_set({}).empty());
  // Both repeated ids, 0x7F and 0x00, must appear once in the result, with 0xFF sorting last.
  const std::vector<std::uint8_t> cells = {0x7F, 0x00, 0xFF, 0x7F, 0x10, 0x00};
  EXPECT_EQ(used_tile_set(cells), (std::vector<std::uint8_t>{0x00, 0x10, 0x7F, 0xFF}));
}

}  // namespace
}  // namespace orv2::scenery
