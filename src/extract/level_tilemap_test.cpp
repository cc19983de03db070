/*
 * Checks which bank-8 addresses name a metatile block, with their numbers and image offsets, and
 * the exact failure text for the other addresses. Also checks that labels and file names always
 * use two digits.
 */
#include "extract/level_tilemap.hpp"

#include <gtest/gtest.h>

namespace orv2::extract {
namespace {

TEST(LevelTileMap, AddressesOfBankEightNameTheBlocks) {
  struct Case {
    std::uint16_t address;
    LevelTileMapRef expected;
    std::string error;
  };
  // Covers the first, second and last blocks, addresses past block 28, unaligned addresses and
  // addresses on either side of the window.
  const Case cases[] = {
      {0x4000, {1, 0x20000}, ""},
      {0x4200, {2, 0x20200}, ""},
      {0x7600, {28, 0x23600}, ""},
      {0x7800, {}, "Level_TileMap index 29 is out of range"},
      {0x7E00, {}, "Level_TileMap index 32 is out of range"},
      {0x4100, {}, "$4100 is not a Level_TileMap"},
      {0x7FFF, {}, "$7FFF is not a Level_TileMap"},
      {0x3E00, {}, "$3E00 is outside $4000-$7FFF"},
      {0x8000, {}, "$8000 is outside $4000-$7FFF"},
  };
  for (const auto& c : cases) {
    const auto found = level_tilemap_index(c.address);
    if (c.error.empty()) {
      EXPECT_EQ(found, c.expected) << c.address;
    } else {
      EXPECT_EQ(found.error(), c.error) << c.address;
    }
  }
}

TEST(LevelTileMap, NamesCarryTwoDigits) {
  EXPECT_EQ(level_tilemap_label(7), "Level_TileMap_07");
  EXPECT_EQ(level_tilemap_file(7), "tilemaps/mappings/07.bin");
  EXPECT_EQ(level_tilemap_file(28), "tilemaps/mappings/28.bin");
}

}  // namespace
}  // namespace orv2::extract
