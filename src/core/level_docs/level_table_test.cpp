/*
 * Checks the level table against in-memory asset files for all 32 levels. A level whose files are
 * missing or malformed holds its error text, while every other index still loads with its own
 * level id. Ranges stop before end and give nothing when end is not past first. An empty source
 * yields one error entry per index.
 */
#include "core/level_docs/level_table.hpp"

#include <gtest/gtest.h>

#include "tests/support/level_docs.hpp"
#include "tests/support/memory_source.hpp"

namespace orv2::level_docs {
namespace {

test::MemorySource all_levels() {
  test::MemorySource source;
  for (std::uint8_t i = 0; i < kLevelCount; ++i) test::add_level_files(source, i);
  return source;
}

TEST(LevelTable, ALevelsErrorStaysWithThatLevel) {
  test::MemorySource source = all_levels();
  source.files.erase("levels/level08.manifest.json");                      // index 7
  source.put("levels/level13.decompressed.bin", assets::Bytes(12287, 0));  // index 12

  const LevelTable table = load_level_table(source, 0, kLevelCount);
  ASSERT_EQ(table.size(), 32u);
  for (const auto& [index, entry] : table) {
    if (index == 7) {
      ASSERT_TRUE(std::holds_alternative<std::string>(entry));
      EXPECT_EQ(std::get<std::string>(entry), "No such file or directory");
    } else if (index == 12) {
      ASSERT_TRUE(std::holds_alternative<std::string>(entry));
      EXPECT_EQ(std::get<std::string>(entry), "layout: expected 12288 bytes, got 12287");
    } else {
      // The message is streamed only when the assertion fails, that is, when the entry is
      // unexpectedly an error.
      ASSERT_TRUE(std::holds_alternative<LevelAssets>(entry))
          << int(index) << ": " << std::get<std::string>(entry);
      EXPECT_EQ(std::get<LevelAssets>(entry).manifest.level_id, index);
    }
  }
}

TEST(LevelTable, RangesAreHalfOpen) {
  test::MemorySource source = all_levels();
  EXPECT_TRUE(load_level_table(source, 0, 0).empty());
  // A range from 5 to 3 gives an empty table rather than wrapping.
  EXPECT_TRUE(load_level_table(source, 5, 3).empty());

  const LevelTable some = load_level_table(source, 30, 32);
  ASSERT_EQ(some.size(), 2u);
  EXPECT_EQ(some.begin()->first, 30);
  EXPECT_EQ(some.rbegin()->first, 31);

  const auto entries = load_level_entries(source, 3, 6);
  ASSERT_EQ(entries.size(), 3u);
  // Entries come back in ascending index order: 3, 4, 5.
  for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].first, 3 + i);
}

TEST(LevelTable, AnEmptySourceGivesAnErrorPerLevel) {
  const test::MemorySource empty;
  const LevelTable table = load_level_table(empty, 0, kLevelCount);
  ASSERT_EQ(table.size(), 32u);
  for (const auto& [index, entry] : table)
    EXPECT_TRUE(std::holds_alternative<std::string>(entry)) << int(index);
}

}  // namespace
}  // namespace orv2::level_docs
