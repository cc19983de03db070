
// The level table read from a folder on disk, as the asset load reads it.

#include <filesystem>

#include <gtest/gtest.h>

#include "core/level_docs/level_table.hpp"
#include "platform/utf8_path.hpp"
#include "runtime/dir_source.hpp"
#include "tests/support/level_docs.hpp"
#include "tests/support/system_text.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::runtime {
namespace {

TEST(LevelFolder, ThirtyTwoLevelsWithTwoBrokenOnes) {
  test::TempDir folder;
  // Writes complete files for every level, then breaks four of them in four different ways.
  for (std::uint8_t i = 0; i < level_docs::kLevelCount; ++i) test::write_level_files(folder, i);
  // The file numbers are one above the table index, so level08 is index 7. Without its manifest,
  // that level becomes an error text.
  std::filesystem::remove(folder / "levels/level08.manifest.json");          // index 7
  // This is one byte short of the 12288 bytes that the layout needs, as the error expected at
  // index 12 states.
  folder.write("levels/level13.decompressed.bin", assets::Bytes(12287, 0));  // index 12
  // A missing optional part and a part of the wrong size both leave their level loaded, with only
  // that part empty, as the checks at indices 4 and 5 show.
  std::filesystem::remove(folder / "levels/level05.edge.bin");               // index 4, optional
  folder.write("levels/level06.scene.bin", assets::Bytes(47, 0));            // index 5, wrong size

  const DirSource source(folder.path());
  const level_docs::LevelTable table = level_docs::load_level_table(source, 0, level_docs::kLevelCount);
  // Broken levels keep their place in the table. It has one entry per index, each either an error
  // string or the level's assets.
  ASSERT_EQ(table.size(), 32u);
  for (const auto& [index, entry] : table) {
    if (index == 7) {
      ASSERT_TRUE(std::holds_alternative<std::string>(entry));
      // The system's text, with the file it is about.
      EXPECT_TRUE(test::names_path_with_system_text(
          std::get<std::string>(entry),
          platform::path_to_utf8(folder.path() / platform::path_from_utf8("levels/level08.manifest.json")),
          "No such file or directory"));
    } else if (index == 12) {
      ASSERT_TRUE(std::holds_alternative<std::string>(entry));
      EXPECT_EQ(std::get<std::string>(entry), "layout: expected 12288 bytes, got 12287");
    } else {
      ASSERT_TRUE(std::holds_alternative<level_docs::LevelAssets>(entry)) << int(index);
      const auto& level = std::get<level_docs::LevelAssets>(entry);
      // Each loaded manifest carries its own table index as its level id.
      EXPECT_EQ(level.manifest.level_id, index);
      EXPECT_EQ(level.edge_map.has_value(), index != 4) << int(index);
      EXPECT_EQ(level.scene_map.has_value(), index != 5) << int(index);
    }
  }
}

}  // namespace
}  // namespace orv2::runtime
