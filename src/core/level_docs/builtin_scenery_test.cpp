// The built-in scenery tables built against a level table.

#include "core/level_docs/builtin_scenery.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/level_docs.hpp"

namespace orv2::level_docs {
namespace {

// Builds a level table where loaded levels hold assets read from in-memory test files, and failed
// levels hold only an error text, in the variant's second alternative.
LevelTable table_of(std::initializer_list<std::uint8_t> loaded, std::initializer_list<std::uint8_t> failed) {
  test::MemorySource source;
  for (const auto index : loaded) test::add_level_files(source, index);
  LevelTable table;
  for (const auto index : loaded)
    table.emplace(index, LevelEntry(std::in_place_index<0>, LevelAssets::load(source, index).value()));
  for (const auto index : failed)
    table.emplace(index, LevelEntry(std::in_place_index<1>, "No such file or directory"));
  return table;
}

TEST(BuiltinScenery, EveryTextBuildsForItsLevel) {
  // Levels 2 and 3 are loaded as well, so the expanded table can run against the same table.
  const LevelTable table = table_of({1, 2, 3, 4, 5, 29}, {});
  const auto level_scenery = build_level_scenery(table, bundled_scenery(), kBundledSceneryName);
  ASSERT_TRUE(level_scenery) << level_scenery.error();
  // Only levels 1, 4, 5 and 29 are in the bundled table, so levels 2 and 3 add nothing to it.
  ASSERT_EQ(level_scenery->size(), 4u);
  std::vector<int> order;
  for (const auto& [index, canvas] : *level_scenery) {
    order.push_back(index);
    EXPECT_FALSE(canvas.empty()) << int(index);
  }
  EXPECT_EQ(order, (std::vector<int>{1, 4, 5, 29}));
  const auto& level1 = (*level_scenery)[0].second;
  EXPECT_EQ(level1.get(168, 30), 40);
  EXPECT_EQ(level1.get(255, 47), 45);
  EXPECT_EQ(level1.count(), 3u + 48u * 16u + 112u * 16u);
  const auto& level4 = (*level_scenery)[1].second;
  EXPECT_EQ(level4.get(-16, -6), 24);
  EXPECT_EQ(level4.get(73, -5), 55);  // second row of the "24 35 55 55 / 35 55 55 55" fill
  EXPECT_EQ(level4.get(35, -3), 116);
  const auto& level29 = (*level_scenery)[3].second;
  EXPECT_EQ(level29.get(0, 11), 43);
  EXPECT_EQ(level29.get(4, 15), 40);

  // The expanded table yields its two entries in table order, level 2 and then level 3.
  const auto expanded = build_level_scenery(table, bundled_expanded_scenery(), kBundledExpandedSceneryName);
  ASSERT_TRUE(expanded) << expanded.error();
  ASSERT_EQ(expanded->size(), 2u);
  EXPECT_EQ((*expanded)[0].first, 2);
  EXPECT_EQ((*expanded)[0].second.get(78, 28), 1);
  EXPECT_EQ((*expanded)[0].second.get(-16, 0), 34);
  EXPECT_EQ((*expanded)[0].second.get(-15, 0), 35);
  EXPECT_EQ((*expanded)[1].first, 3);
  EXPECT_EQ((*expanded)[1].second.get(67, -2), 40);
  EXPECT_EQ((*expanded)[1].second.get(3, 32), 58);
  EXPECT_EQ((*expanded)[1].second.get(4, 32), 59);
}

TEST(BuiltinScenery, LevelsThatDidNotLoadArePassedOver) {
  // Level 1 failed to load, and levels 5 and 29 are not in the table, so only level 4's scenery is
  // built.
  const LevelTable table = table_of({4}, {1});
  const auto list = build_level_scenery(table, bundled_scenery(), kBundledSceneryName);
  ASSERT_TRUE(list) << list.error();
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ(list->front().first, 4);
}

TEST(BuiltinScenery, TableFailures) {
  const LevelTable table = table_of({1, 2}, {});
  // The support level has 128 metatiles, so id 127 builds and 128 is rejected.
  constexpr std::string_view kFill127 =
      R"({"format": "orv2-scenery/2", "fills": [{"at": [0, 0], "size": [1, 1], "tiles": [[127]]}]})";
  constexpr std::string_view kFill128 =
      R"({"format": "orv2-scenery/2", "fills": [{"at": [-2, 0], "size": [1, 1], "tiles": [[128]]}]})";
  constexpr std::string_view kOldFormat = R"({"format": "orv2-scenery/1"})";
  struct Case {
    const char* name;
    std::vector<BuiltinScenery> entries;
    std::string error;  // empty: builds
  };
  const std::vector<Case> cases = {
      {"last metatile", {{1, kFill127}}, ""},
      {"one past the metatiles",
       {{1, kFill128}},
       "bundled scenery for level 1: scenery paint (-2, 0) metatile 128 is not in the level"},
      {"unreadable text",
       {{2, kOldFormat}},
       "bundled scenery for level 2: scenery format orv2-scenery/1 is not orv2-scenery/2"},
      {"unreadable text of a level not loaded", {{7, kOldFormat}}, ""},
      {"level 32", {{1, kFill127}, {32, kFill127}}, "bundled scenery: level 32 is outside 0..32"},
      {"registered twice", {{9, kFill127}, {9, kFill127}}, "bundled scenery: level 9 is registered twice"},
  };
  for (const auto& c : cases) {
    const auto list = build_level_scenery(table, c.entries, kBundledSceneryName);
    if (c.error.empty()) {
      EXPECT_TRUE(list) << c.name << ": " << (list ? "" : list.error());
    } else {
      ASSERT_FALSE(list) << c.name;
      EXPECT_EQ(list.error(), c.error) << c.name;
    }
  }
}

}  // namespace
}  // namespace orv2::level_docs
