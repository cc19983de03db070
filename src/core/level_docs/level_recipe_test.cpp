// Reading recipe texts, layout ids and the registration of recipe tables.

#include "core/level_docs/level_recipe.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/level_docs/level_recipe_builtin.hpp"

namespace orv2::level_docs {
namespace {

// Only the required keys; every other field takes its default.
constexpr std::string_view kMinimal =
    R"({"schema": "orv2-expanded-level/1", "level_id": 2, "world": [17, 4], "fill": 96})";

// A minimal recipe with `extra` spliced in before the closing brace.
std::string minimal_with(std::string_view extra) {
  // size() - 1 is the closing brace, so the extra text lands inside the object after a comma. It
  // goes in unchecked, which lets the cases below build duplicate and unknown keys.
  std::string text(kMinimal);
  text.insert(text.size() - 1, std::string(", ") + std::string(extra));
  return text;
}

// An explicit null start reads the same as an absent one, unlike the defaulted fields in
// FieldRules, where null fails.
TEST(LevelRecipeDocument, MinimalRecipeTakesEveryDefault) {
  const auto recipe = read_level_recipe(kMinimal);
  ASSERT_TRUE(recipe) << recipe.error().message;
  EXPECT_EQ(recipe->schema, "orv2-expanded-level/1");
  EXPECT_EQ(recipe->level_id, 2);
  EXPECT_EQ(recipe->world, (CellPair{17, 4}));
  EXPECT_EQ(recipe->fill, 96);
  EXPECT_TRUE(recipe->sources.empty());
  EXPECT_TRUE(recipe->moves.empty());
  EXPECT_TRUE(recipe->paint.empty());
  EXPECT_TRUE(recipe->screens.empty());
  EXPECT_TRUE(recipe->spawns.empty());
  EXPECT_FALSE(recipe->start);
  EXPECT_FALSE(recipe->secret_start);
  EXPECT_FALSE(recipe->open_camera);

  const auto null_start = read_level_recipe(minimal_with(R"("start": null)"));
  ASSERT_TRUE(null_start);
  EXPECT_EQ(*null_start, *recipe);
}

// Unknown keys fail at every level of the recipe except inside a start, whose reader skips them.
// Reading checks shape, not meaning: ragged cells and level 40 read, while a lock value of 300 and
// a three-number world fail.
TEST(LevelRecipeDocument, FieldRules) {
  struct Case {
    const char* name;
    std::string text;
    bool reads;
  };
  const std::vector<Case> cases = {
      {"null defaulted bool", minimal_with(R"("open_camera": null)"), false},
      {"null defaulted list", minimal_with(R"("moves": null)"), false},
      {"unknown top-level key", minimal_with(R"("extra": 1)"), false},
      {"unknown key in a move",
       minimal_with(R"("moves": [{"from": [0, 0], "size": [1, 1], "to": [0, 0], "extra": 1}])"), false},
      {"unknown key in a screen edit", minimal_with(R"("screens": [{"at": [0, 0], "extra": 1}])"), false},
      {"unknown key in a placement", minimal_with(R"("spawns": [{"index": 0, "x": 1, "y": 2, "extra": 1}])"),
       false},
      {"unknown key in a paint",
       minimal_with(R"("paint": [{"op": "fill", "at": [0, 0], "size": [1, 1], "id": 1, "extra": 1}])"),
       false},
      {"unknown key in a start is skipped",
       minimal_with(R"("start": {"vello_y": 1, "vello_x": 2, "camera_y": 3, "camera_x": 4, "extra": 5})"),
       true},
      {"ragged cells paint reads",
       minimal_with(R"("paint": [{"op": "cells", "at": [0, 0], "width": 2, "ids": [1, 2, 3]}])"), true},
      {"unknown op", minimal_with(R"("paint": [{"op": "line", "at": [0, 0]}])"), false},
      {"missing op", minimal_with(R"("paint": [{"at": [0, 0], "size": [1, 1], "id": 1}])"), false},
      {"screen edit with scene only", minimal_with(R"("screens": [{"at": [5, 1], "scene": 0}])"), true},
      {"lock bits past a byte", minimal_with(R"("screens": [{"at": [5, 1], "locks": 300}])"), false},
      {"world of three numbers",
       R"({"schema": "orv2-expanded-level/1", "level_id": 2, "world": [17, 4, 1], "fill": 96})", false},
      {"level 40 reads", R"({"schema": "orv2-expanded-level/1", "level_id": 40, "world": [1, 1], "fill": 0})",
       true},
      {"missing fill", R"({"schema": "orv2-expanded-level/1", "level_id": 2, "world": [1, 1]})", false},
      {"duplicate key", minimal_with(R"("fill": 1)"), false},
  };
  for (const auto& c : cases) {
    const auto recipe = read_level_recipe(c.text);
    // The reader's message is shown only when a read fails.
    EXPECT_EQ(recipe.has_value(), c.reads) << c.name << (recipe ? "" : ": " + recipe.error().message);
  }

  // With only scene given, the edit's middle field stays nullopt and scene holds 0.
  const auto edit = read_level_recipe(minimal_with(R"("screens": [{"at": [5, 1], "scene": 0}])"));
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->screens.at(0), (ScreenEdit{{5, 1}, std::nullopt, 0}));
}

// The op key is found wherever it stands in the paint object, and both orders read to equal
// paints.
TEST(LevelRecipeDocument, PaintTagMayStandAnywhere) {
  const auto first = read_level_recipe(
      minimal_with(R"("paint": [{"op": "fill", "at": [0, 0], "size": [16, 16], "id": 96}])"));
  const auto last = read_level_recipe(
      minimal_with(R"("paint": [{"at": [0, 0], "size": [16, 16], "id": 96, "op": "fill"}])"));
  ASSERT_TRUE(first && last);
  EXPECT_EQ(first->paint, last->paint);
  EXPECT_EQ(first->paint.at(0), (Paint{PaintFill{{0, 0}, {16, 16}, 96}}));

  const auto cells = read_level_recipe(
      minimal_with(R"("paint": [{"op": "cells", "at": [3, 4], "width": 2, "ids": [1, 2, 3]}])"));
  ASSERT_TRUE(cells);
  // A cells paint keeps its width and id list as written.
  EXPECT_EQ(cells->paint.at(0), (Paint{PaintCells{{3, 4}, 2, {1, 2, 3}}}));
}

// Sixteen lower-case hex digits of the 64-bit FNV-1a hash; empty input gives the hash's starting
// value.
TEST(LayoutId, IsFnv1a64InLowerCaseHex) {
  EXPECT_EQ(layout_id({}), "cbf29ce484222325");
  const std::array<std::uint8_t, 1> a{'a'};
  EXPECT_EQ(layout_id(a), "af63dc4c8601ec8c");
  const std::array<std::uint8_t, 6> foobar{'f', 'o', 'o', 'b', 'a', 'r'};
  EXPECT_EQ(layout_id(foobar), "85944171f73967e8");
}

// Pins the built-in table: the level 2 recipe with two region moves and two scene edits, then the
// level 3 recipe with fifteen screen edits and no moves.
TEST(RecipeTable, BuiltinRecipesRegisterInTableOrder) {
  const auto recipes = parse_builtin_recipes();
  ASSERT_TRUE(recipes) << recipes.error();
  ASSERT_EQ(recipes->size(), 2u);
  const LevelRecipe& first = (*recipes)[0];
  EXPECT_EQ(first.level_id, 2);
  EXPECT_EQ(first.world, (CellPair{17, 4}));
  EXPECT_EQ(first.fill, 96);
  EXPECT_EQ(first.moves,
            (std::vector<RegionMove>{{{64, 0}, {176, 16}, {96, 16}}, {{96, 16}, {144, 32}, {128, 32}}}));
  EXPECT_EQ(first.screens, (std::vector<ScreenEdit>{{{5, 1}, std::nullopt, 0}, {{6, 1}, std::nullopt, 0}}));
  EXPECT_TRUE(first.open_camera);
  EXPECT_TRUE(first.paint.empty() && first.spawns.empty() && !first.start && !first.secret_start);

  const LevelRecipe& second = (*recipes)[1];
  EXPECT_EQ(second.level_id, 3);
  EXPECT_EQ(second.world, (CellPair{16, 3}));
  EXPECT_TRUE(second.moves.empty());
  ASSERT_EQ(second.screens.size(), 15u);
  EXPECT_EQ(second.screens.front(), (ScreenEdit{{13, 0}, 5, std::nullopt}));
  EXPECT_EQ(second.screens[1], (ScreenEdit{{0, 1}, 10, std::nullopt}));
  // Entries 2..13 of the list are x 1..12 on row 1, each with 8 in the first optional field.
  for (std::uint16_t x = 1; x <= 12; ++x)
    EXPECT_EQ(second.screens[x + 1u], (ScreenEdit{{x, 1}, 8, std::nullopt}));
  EXPECT_EQ(second.screens.back(), (ScreenEdit{{13, 1}, 9, std::nullopt}));
  EXPECT_TRUE(second.open_camera);

  // The ids of the original layouts are unknown here: the sources hold texts no layout id equals.
  for (const auto& recipe : *recipes) {
    ASSERT_EQ(recipe.sources.size(), 1u);
    // A source whose length differs from the 16 digits layout_id returns above can equal no layout
    // id.
    EXPECT_NE(recipe.sources[0].size(), 16u);
  }
}

// Registration rejects two recipes for one level that list the same layout, a recipe without
// sources, and level 32. It adds a "bundled recipe" prefix to reader errors. The same layout on
// another level and an unknown schema version both register.
TEST(RecipeTable, RegistrationMessages) {
  const std::string a =
      R"({"schema": "orv2-expanded-level/1", "level_id": 2, "sources": ["00000000000000aa"], "world": [16, 3], "fill": 0})";
  const std::string b =
      R"({"schema": "orv2-expanded-level/1", "level_id": 2, "sources": ["00000000000000bb", "00000000000000aa"], "world": [16, 3], "fill": 0})";
  const std::string other_level =
      R"({"schema": "orv2-expanded-level/1", "level_id": 3, "sources": ["00000000000000aa"], "world": [16, 3], "fill": 0})";
  const std::string no_sources =
      R"({"schema": "orv2-expanded-level/1", "level_id": 7, "world": [16, 3], "fill": 0})";
  const std::string level_32 =
      R"({"schema": "orv2-expanded-level/1", "level_id": 32, "sources": ["x"], "world": [16, 3], "fill": 0})";
  const std::string unknown_key =
      R"({"schema": "orv2-expanded-level/1", "level_id": 2, "sources": ["x"], "world": [16, 3], "fill": 0, "extra": 1})";
  const std::string bad_schema_registers =
      R"({"schema": "orv2-expanded-level/9", "level_id": 31, "sources": ["x"], "world": [16, 3], "fill": 0})";

  struct Case {
    const char* name;
    std::vector<std::string_view> texts;
    std::string error;  // empty: registers
  };
  const std::vector<Case> cases = {
      {"two recipes, one layout", {a, b}, "bundled recipe for level 2: two recipes claim one layout"},
      {"same layout, other level", {a, other_level}, ""},
      {"no sources",
       {a, no_sources},
       "bundled recipe for level 7: it must list the layouts it was written for"},
      {"level 32", {level_32}, "bundled recipe: level 32 is outside 0..32"},
      {"unknown key", {unknown_key}, "bundled recipe: $: unknown field \"extra\""},
      {"version is not checked here", {bad_schema_registers}, ""},
  };
  for (const auto& c : cases) {
    const auto recipes = parse_recipe_table(c.texts);
    if (c.error.empty()) {
      EXPECT_TRUE(recipes) << c.name << ": " << (recipes ? "" : recipes.error());
    } else {
      ASSERT_FALSE(recipes) << c.name;
      EXPECT_EQ(recipes.error(), c.error) << c.name;
    }
  }
}

}  // namespace
}  // namespace orv2::level_docs
