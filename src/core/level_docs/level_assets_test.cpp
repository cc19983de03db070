/*
 * Tests LevelAssets::load against an in-memory source filled by the shared test helpers. It checks
 * that file names use the index plus one and that a full file set fills every field. It also
 * checks that screen tables are dropped unless exactly 48 bytes, that tile blocks of any length
 * pass, and that each failing step stops the load with its own message. The manifest's layout name
 * must be a plain file name before any layout read happens.
 */
#include "core/level_docs/level_assets.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "tests/support/level_docs.hpp"
#include "tests/support/memory_source.hpp"

namespace orv2::level_docs {
namespace {

TEST(LevelAssets, FileNamesCarryTheIndexPlusOne) {
  EXPECT_EQ(level_file_path(0, ".manifest.json"), "levels/level01.manifest.json");
  // Index 9 shows the plus-one crossing into two digits, giving level10.
  EXPECT_EQ(level_file_path(9, ".edge.bin"), "levels/level10.edge.bin");
  EXPECT_EQ(level_file_path(31, ".scene.bin"), "levels/level32.scene.bin");
}

TEST(LevelAssets, LoadsTheWholeFileSet) {
  // Index 31 gives the name level32 and an objblock fill of 0x80 | 31 = 0x9F.
  for (std::uint8_t index : {0, 31}) {
    test::MemorySource source;
    test::add_level_files(source, index);
    auto level = LevelAssets::load(source, index);
    ASSERT_TRUE(level) << level.error().message();
    EXPECT_EQ(level->manifest, test::valid_manifest(index));
    EXPECT_EQ(level->layout.cells(), test::layout_bytes());
    // The helper fills bgblock with the index byte and objblock with the index ORed with 0x80, so
    // a swap of the two reads would fail here.
    EXPECT_EQ(level->bgblock, assets::Bytes(4096, index));
    EXPECT_EQ(level->objblock, assets::Bytes(4096, static_cast<std::uint8_t>(0x80 | index)));
    ASSERT_TRUE(level->edge_map);
    EXPECT_EQ(level->edge_map->size(), 48u);
    EXPECT_EQ(level->scene_map, assets::Bytes(48, 0x02));
    EXPECT_FALSE(level->expanded_scenery);
    EXPECT_FALSE(level->pre_recipe_screen_tables);
    EXPECT_TRUE(level->scenery.empty());
    EXPECT_FALSE(level->scenery.has_window());
  }
}

TEST(LevelAssets, ScreenTablesAreKeptOnlyAtTheirSize) {
  struct Case {
    const char* name;
    std::optional<std::size_t> edge_size;  // none: the file is missing
    bool kept;
  };
  const Case cases[] = {
      {"missing", std::nullopt, false}, {"47 bytes", 47, false}, {"49 bytes", 49, false}, {"empty", 0, false},
      {"48 bytes", 48, true},
  };
  for (const auto& c : cases) {
    test::MemorySource source;
    test::add_level_files(source, 4);
    // Erasing first makes the missing case real; the other cases then put a file of the given size
    // in its place.
    source.files.erase("levels/level05.edge.bin");
    if (c.edge_size) source.put("levels/level05.edge.bin", assets::Bytes(*c.edge_size, 7));
    auto level = LevelAssets::load(source, 4);
    ASSERT_TRUE(level) << c.name << ": " << level.error().message();
    EXPECT_EQ(level->edge_map.has_value(), c.kept) << c.name;
    // A bad edge map drops only that table, and the scene map still loads.
    EXPECT_TRUE(level->scene_map) << c.name;
  }
}

// Unlike the layout and the screen tables, the tile blocks are not size-checked: 5 bytes and 0
// bytes load as given.
TEST(LevelAssets, TileBlocksAreKeptAtAnyLength) {
  test::MemorySource source;
  test::add_level_files(source, 2);
  source.put("levels/level03.bgblock.bin", assets::Bytes(5, 1));
  source.put("levels/level03.objblock.bin", assets::Bytes{});
  auto level = LevelAssets::load(source, 2);
  ASSERT_TRUE(level) << level.error().message();
  EXPECT_EQ(level->bgblock, assets::Bytes(5, 1));
  EXPECT_TRUE(level->objblock.empty());
}

TEST(LevelAssets, FailuresEndTheLoadWithTheirText) {
  struct Case {
    const char* name;
    std::function<void(test::MemorySource&)> edit;
    std::string message;  // empty: only a failure is expected
  };
  // Index 7 gives level08 names, and the short-layout text is the LevelLayout::from_bytes error
  // passed through unchanged.
  const Case cases[] = {
      {"short layout",
       [](test::MemorySource& s) { s.put("levels/level08.decompressed.bin", assets::Bytes(12287, 0)); },
       "layout: expected 12288 bytes, got 12287"},
      {"missing manifest", [](test::MemorySource& s) { s.files.erase("levels/level08.manifest.json"); },
       "No such file or directory"},
      {"missing layout", [](test::MemorySource& s) { s.files.erase("levels/level08.decompressed.bin"); },
       "No such file or directory"},
      {"missing bgblock", [](test::MemorySource& s) { s.files.erase("levels/level08.bgblock.bin"); },
       "No such file or directory"},
      {"missing objblock", [](test::MemorySource& s) { s.files.erase("levels/level08.objblock.bin"); },
       "No such file or directory"},
      {"manifest not UTF-8",
       [](test::MemorySource& s) {
         // These two bytes cannot start valid UTF-8; the case checks only that the load fails.
         s.put("levels/level08.manifest.json", assets::Bytes{0xFF, 0xFE});
       },
       ""},
      {"manifest not a manifest", [](test::MemorySource& s) { s.put("levels/level08.manifest.json", "{}"); },
       ""},
  };
  for (const auto& c : cases) {
    test::MemorySource source;
    test::add_level_files(source, 7);
    c.edit(source);
    auto level = LevelAssets::load(source, 7);
    ASSERT_FALSE(level) << c.name;
    if (!c.message.empty()) {
      EXPECT_EQ(level.error().message(), c.message) << c.name;
    }
  }
}

TEST(LevelAssets, LayoutFileMustBeAPlainName) {
  struct Case {
    const char* file;
    const char* message;
  };
  // The cases cover a parent step, both separators, an absolute path, a drive colon, ".." alone
  // and an empty name.
  const Case cases[] = {
      {"../level01.decompressed.bin",
       R"(layout file "../level01.decompressed.bin" is not a plain file name)"},
      {"sub/level.bin", R"(layout file "sub/level.bin" is not a plain file name)"},
      {"sub\\level.bin", R"(layout file "sub\\level.bin" is not a plain file name)"},
      {"/etc/passwd", R"(layout file "/etc/passwd" is not a plain file name)"},
      {"C:level.bin", R"(layout file "C:level.bin" is not a plain file name)"},
      {"..", R"(layout file ".." is not a plain file name)"},
      {"", R"(layout file "" is not a plain file name)"},
  };
  for (const auto& c : cases) {
    test::MemorySource source;
    test::add_level_files(source, 0);
    LevelManifest manifest = test::valid_manifest(0);
    manifest.layout.file = c.file;
    source.put("levels/level01.manifest.json", write_level_manifest(manifest));
    // The file is still put at "levels/" plus the name, so each refusal comes from the name check
    // and not from a missing file.
    source.put(std::string("levels/") + c.file, test::layout_bytes());
    auto level = LevelAssets::load(source, 0);
    ASSERT_FALSE(level) << c.file;
    EXPECT_EQ(level.error().message(), c.message);
  }

  // Any plain name in the folder is fine, dots included.
  test::MemorySource source;
  test::add_level_files(source, 0);
  LevelManifest manifest = test::valid_manifest(0);
  // The name contains ".." but does not equal it, and only the whole names "." and ".." are
  // refused, so this load succeeds.
  manifest.layout.file = "level01..v2.bin";
  source.put("levels/level01.manifest.json", write_level_manifest(manifest));
  source.put("levels/level01..v2.bin", test::layout_bytes());
  auto level = LevelAssets::load(source, 0);
  EXPECT_TRUE(level) << level.error().message();
}

}  // namespace
}  // namespace orv2::level_docs
