/*
 * Checks how most_common_tile breaks ties and what it gives for an empty map, and that
 * used_tile_set drops repeats and returns ids in ascending order.
 */
#include "core/video/tile_stats.hpp"

#include <gtest/gtest.h>

namespace orv2::video {
namespace {

TEST(TileStats, MostCommonTileBreaksTiesTowardTheHighestId) {
  // 0x05 and 0x20 both occur twice; 0x20 wins as the higher id.
  const std::vector<std::uint8_t> tied = {0x05, 0x20, 0x05, 0x20, 0x07};
  const TileCount best = most_common_tile(tied);
  EXPECT_EQ(best.count, 2u);
  EXPECT_EQ(best.tile, 0x20);

  const std::vector<std::uint8_t> clear = {0x30, 0x30, 0x30, 0xFF};
  EXPECT_EQ(most_common_tile(clear).tile, 0x30);
  EXPECT_EQ(most_common_tile(clear).count, 3u);

  // With every bin at zero, each id in turn replaces the best, leaving id 255 with count 0.
  const TileCount empty = most_common_tile({});
  EXPECT_EQ(empty.count, 0u);
  EXPECT_EQ(empty.tile, 255);
}

TEST(TileStats, UsedTileSetIsDistinctAndAscending) {
  const std::vector<std::uint8_t> map = {0xFF, 0x03, 0x80, 0x03, 0x00};
  EXPECT_EQ(used_tile_set(map), (std::vector<std::uint8_t>{0x00, 0x03, 0x80, 0xFF}));
  EXPECT_TRUE(used_tile_set({}).empty());
}

}  // namespace
}  // namespace orv2::video
