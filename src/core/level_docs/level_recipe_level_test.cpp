// Recipes applied to loaded levels: the new level's manifest, tables and scenery, and the
// choice of a recipe by layout id.

#include "core/level_docs/level_recipe_level.hpp"

#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/level_docs/level_recipe_builtin.hpp"
#include "tests/support/level_docs.hpp"

namespace orv2::level_docs {
namespace {

// Loads a level from in-memory test files for the index; value() throws if the load fails, which
// fails the test.
LevelAssets synthetic_level(std::uint8_t index) {
  const auto source = [&] {
    test::MemorySource s;
    test::add_level_files(s, index);
    return s;
  }();
  return LevelAssets::load(source, index).value();
}

// The built-in sources match no real layout id, so the first built-in recipe, the level 2 one, is
// pointed at this level's own layout.
LevelRecipe first_builtin_for(const LevelAssets& level) {
  LevelRecipe recipe = parse_builtin_recipes().value().at(0);
  recipe.sources = {layout_id(level.layout.cells())};
  return recipe;
}

TEST(ApplyLevelRecipe, BuildsTheExpandedLevel) {
  LevelAssets level = synthetic_level(2);
  // Places the first spawn inside the first move's source. After the recipe it shows up shifted by
  // (+512, +256), the same shift the secret entry takes.
  level.manifest.spawns.records[0].x = 0x0500;
  level.manifest.spawns.records[0].y = 0x0050;
  const LevelAssets before = level;
  const auto result = apply_level_recipe(level, first_builtin_for(level));
  ASSERT_TRUE(result) << result.error();
  // Compared against a copy taken before the call, so any change to the given level would show
  // here.
  EXPECT_EQ(level, before) << "the given level is not changed";

  const LayoutSummary& summary = result->manifest.layout;
  // 272 and 64 are the recipe's 17 x 4 world times 16, and 17408 is 272 x 64.
  EXPECT_EQ(summary.width, 272);
  EXPECT_EQ(summary.height, 64);
  EXPECT_EQ(summary.size, 17408u);
  EXPECT_EQ(summary.file, before.manifest.layout.file);
  // The synthetic layout holds 0x58, 0x7F on column 0 and 0x10 on its bottom row; the fill
  // 96 (0x60) now stands around and between the moved bands.
  EXPECT_EQ(summary.distinct_metatile_ids, (std::vector<std::uint8_t>{0x10, 0x58, 0x60, 0x7F}));
  EXPECT_EQ(summary.most_common.id, 0x58);
  std::uint32_t fills = 0;
  for (const auto cell : result->layout.cells()) fills += cell == 0x60 ? 1 : 0;
  // Vacated and left uncovered: 16 x 176 cells of the first source, 16 x 32 of the second; new
  // cells no destination covers: 5120 less 768 and 2048.
  EXPECT_EQ(fills, 2816u + 512u + 2304u);
  EXPECT_EQ(result->layout.geometry(), (LayoutGeometry{17, 4, 0xFFFF, 0}));

  ASSERT_TRUE(result->pre_recipe_screen_tables);
  EXPECT_EQ(result->pre_recipe_screen_tables->edge_map, before.edge_map);
  EXPECT_EQ(result->pre_recipe_screen_tables->scene_map, before.scene_map);
  ASSERT_TRUE(result->edge_map && result->scene_map);
  // One entry per screen of the 17 x 4 world.
  EXPECT_EQ(result->edge_map->size(), 68u);
  EXPECT_EQ(result->scene_map->size(), 68u);

  const LevelHeader& header = result->manifest.header;
  EXPECT_EQ(header.vello_spawn_x, before.manifest.header.vello_spawn_x);  // in no move's source
  EXPECT_EQ(header.vello_spawn_y, before.manifest.header.vello_spawn_y);
  const auto& records = result->manifest.spawns.records;
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].x, 0x0700);
  EXPECT_EQ(records[1].y, 0x0150);
  EXPECT_EQ(records[1].raw, before.manifest.spawns.records[0].raw) << "only x and y change";
  // The secret entry (1024, 112) lies in the first move's source.
  EXPECT_EQ(result->manifest.secret_entry, (LevelStart{112 + 256, 1024 + 512, 100 + 256, 1040 + 512}));
}

// apply_level_recipe checks only the level id, so emptied sources still apply. The missing edge
// map is recorded as absent, while the new one holds 16 x 3 = 48 entries.
TEST(ApplyLevelRecipe, LevelWithoutEdgeMapKeepsNoneAsPreRecipeTable) {
  LevelAssets level = synthetic_level(3);
  level.edge_map.reset();
  LevelRecipe recipe = parse_builtin_recipes().value().at(1);
  recipe.sources.clear();
  const auto result = apply_level_recipe(level, recipe);
  ASSERT_TRUE(result) << result.error();
  ASSERT_TRUE(result->pre_recipe_screen_tables);
  EXPECT_FALSE(result->pre_recipe_screen_tables->edge_map);
  EXPECT_TRUE(result->pre_recipe_screen_tables->scene_map);
  EXPECT_EQ(result->edge_map->size(), 48u);
}

// First the level mismatch, then a fill id that the recipe's own apply rejects, whose message
// comes back unchanged.
TEST(ApplyLevelRecipe, WrongLevelAndFailedRecipe) {
  const LevelAssets level = synthetic_level(2);
  LevelRecipe recipe = parse_builtin_recipes().value().at(1);
  auto result = apply_level_recipe(level, recipe);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "level 03 recipe applied to level 02");

  recipe = first_builtin_for(level);
  recipe.fill = 200;
  result = apply_level_recipe(level, recipe);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "level 02 recipe: fill metatile 200 is past the 128-entry table");
}

// Without expanded scenery, the paint at (-3, 5) lies in no move's source and keeps its cell. With
// expanded scenery, the expanded canvas replaces the level's scenery.
TEST(ApplyLevelRecipe, ScenerySourceChoice) {
  LevelAssets level = synthetic_level(2);
  ASSERT_TRUE(level.scenery.set(-3, 5, 40, 256));
  scenery::SceneryCanvas expanded;
  ASSERT_TRUE(expanded.set(300, 70, 41, 256));

  auto result = apply_level_recipe(level, first_builtin_for(level));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->scenery.get(-3, 5), 40) << "moved through the moves";
  EXPECT_FALSE(result->expanded_scenery);

  level.expanded_scenery = expanded;
  result = apply_level_recipe(level, first_builtin_for(level));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->scenery, expanded);
  EXPECT_EQ(result->expanded_scenery, expanded) << "kept as well";
}

// (20, 30) lies in the second and third sources and lands at (4, 62) and (32, 61). The fourth move
// sends (32, 32) to x 32768, past int16, so that paint is dropped and its cell emptied, leaving
// four paints.
TEST(RelocateScenery, PaintsFollowTheMoves) {
  scenery::SceneryCanvas canvas;
  const std::vector<scenery::SceneryPaint> paints = {
      {-3, 5, 1},    // in no source: stays
      {80, 5, 2},    // first built-in move's source: to (112, 21)
      {112, 21, 3},  // stays, but the paint above lands on it and wins
      {20, 30, 4},   // in two sources below: lands twice
  };
  for (const auto& p : paints) ASSERT_TRUE(canvas.set(p.x, p.y, p.metatile, 256));
  const std::vector<RegionMove> moves = {
      {{64, 0}, {176, 16}, {96, 16}},
      {{16, 28}, {8, 8}, {0, 60}},
      {{18, 29}, {4, 4}, {30, 60}},
      {{32, 32}, {1, 1}, {32768, 0}},  // images past 32767 are dropped
  };
  ASSERT_TRUE(canvas.set(32, 32, 9, 256));
  const auto moved = relocate_scenery(canvas, moves);
  EXPECT_EQ(moved.get(-3, 5), 1);
  EXPECT_EQ(moved.get(112, 21), 2);
  EXPECT_FALSE(moved.get(80, 5)) << "the old cell stays empty";
  EXPECT_EQ(moved.get(4, 62), 4);
  EXPECT_EQ(moved.get(32, 61), 4);
  EXPECT_FALSE(moved.get(20, 30));
  EXPECT_FALSE(moved.get(32, 32));
  EXPECT_EQ(moved.count(), 4u);
}

// Each step loosens one condition: the upper-cased id, then a match on another level's recipe,
// then a second entry in the first recipe's list, which applies. The changed schema is caught by
// the recipe's apply, and its error is returned.
TEST(ApplyMatchingRecipe, ChoosesByLevelAndLayoutId) {
  const LevelAssets level = synthetic_level(2);
  const std::string id = layout_id(level.layout.cells());
  std::vector<LevelRecipe> recipes = parse_builtin_recipes().value();

  auto result = apply_matching_recipe(recipes, level);
  ASSERT_TRUE(result);
  EXPECT_FALSE(*result) << "the built-in recipes list no synthetic layout";

  std::string upper = id;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  recipes[0].sources = {upper};
  result = apply_matching_recipe(recipes, level);
  ASSERT_TRUE(result);
  EXPECT_FALSE(*result) << "ids compare byte for byte";

  recipes[1].sources = {id};  // right layout, other level
  result = apply_matching_recipe(recipes, level);
  ASSERT_TRUE(result);
  EXPECT_FALSE(*result);

  recipes[0].sources = {"x", id};
  result = apply_matching_recipe(recipes, level);
  ASSERT_TRUE(result);
  ASSERT_TRUE(*result);
  // 17 is the width of the level 2 recipe's world.
  EXPECT_EQ((*result)->layout.geometry().width, 17);

  recipes[0].schema = "orv2-expanded-level/0";
  result = apply_matching_recipe(recipes, level);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(),
            "level 02 recipe: schema \"orv2-expanded-level/0\", expected \"orv2-expanded-level/1\"");
}

}  // namespace
}  // namespace orv2::level_docs
