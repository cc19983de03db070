/*
 * Tests the layout factories and the metatile table reader on shared test bytes. Exact sizes are
 * required, from_cells takes any geometry with a matching cell count, and each error text gives
 * both the needed and the actual count.
 */
#include "core/level_docs/level_layout.hpp"

#include <gtest/gtest.h>

#include "core/level_docs/metatile_table.hpp"
#include "tests/support/level_docs.hpp"

namespace orv2::level_docs {
namespace {

TEST(LevelLayout, FromBytesNeedsExactlyTheFileSize) {
  const assets::Bytes cells = test::layout_bytes();
  auto layout = LevelLayout::from_bytes(cells);
  ASSERT_TRUE(layout) << layout.error();
  EXPECT_EQ(layout->geometry(), (LayoutGeometry{16, 3, 0x0FFF, 1}));
  EXPECT_EQ(layout->cells(), cells);
  EXPECT_EQ(layout->row_length(), 256u);
  EXPECT_EQ(layout->row_count(), 48u);
  // Cell (0, 5) is byte 5 x 256 = 1280; cell (255, 47) is the last byte, 47 x 256 + 255 = 12287.
  EXPECT_EQ(layout->cell(0, 5), 0x7F);
  EXPECT_EQ(layout->cell(255, 47), 0x10);

  struct Case {
    std::size_t size;
    const char* message;
  };
  const Case cases[] = {
      {12287, "layout: expected 12288 bytes, got 12287"},
      {12289, "layout: expected 12288 bytes, got 12289"},
      {0, "layout: expected 12288 bytes, got 0"},
  };
  for (const auto& c : cases) {
    auto bad = LevelLayout::from_bytes(assets::Bytes(c.size, 0));
    ASSERT_FALSE(bad) << c.size;
    EXPECT_EQ(bad.error(), c.message);
  }
}

TEST(LevelLayout, FromCellsKeepsAnyGeometryWithTheRightCount) {
  // With 17 x 4 screens, rows hold 17 x 16 = 272 cells, there are 4 x 16 = 64 rows, and 17 x 4 x
  // 256 = 17408 cells in all.
  const LayoutGeometry wide{17, 4, 0x1FFF, 0};
  auto layout = LevelLayout::from_cells(wide, assets::Bytes(17408, 3));
  ASSERT_TRUE(layout) << layout.error();
  EXPECT_EQ(layout->geometry(), wide);
  EXPECT_EQ(layout->row_length(), 272u);
  EXPECT_EQ(layout->row_count(), 64u);

  auto short_one = LevelLayout::from_cells(wide, assets::Bytes(17407, 3));
  ASSERT_FALSE(short_one);
  EXPECT_EQ(short_one.error(), "layout: 17x4 screens need 17408 cells, got 17407");

  // A width of zero makes the needed count zero, so an empty vector is accepted.
  auto empty = LevelLayout::from_cells(LayoutGeometry{0, 3, 0, 0}, {});
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->cells().empty());
}

TEST(MetatileTable, FromBytesReadsFourTilesPerMetatile) {
  auto table = MetatileTable::from_bytes(test::metatile_table_bytes());
  ASSERT_TRUE(table) << table.error();
  EXPECT_EQ(*table, test::metatile_table_128());
  // The 512 bytes are 128 metatiles of four tile numbers each; in the test bytes, metatile 127
  // holds 127 to 130.
  EXPECT_EQ(table->metatiles[127].tiles, (std::array<std::uint8_t, 4>{127, 128, 129, 130}));

  auto short_one = MetatileTable::from_bytes(assets::Bytes(511, 0));
  ASSERT_FALSE(short_one);
  EXPECT_EQ(short_one.error(), "metatile table: expected 512 bytes, got 511");
  auto long_one = MetatileTable::from_bytes(assets::Bytes(513, 0));
  ASSERT_FALSE(long_one);
  EXPECT_EQ(long_one.error(), "metatile table: expected 512 bytes, got 513");
}

}  // namespace
}  // namespace orv2::level_docs
