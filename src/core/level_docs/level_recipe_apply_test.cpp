// LevelRecipe::apply on small synthetic layouts: cells, screen tables, spawns, start points and
// every failure message.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/level_docs/level_recipe.hpp"
#include "core/level_docs/level_recipe_builtin.hpp"

namespace orv2::level_docs {
namespace {

// Cell (x, y) of the synthetic 16 x 3-screen layout: never the fill id 96.
std::uint8_t loaded(std::uint32_t x, std::uint32_t y) {
  // Returns a value in 0..95, so moved cells stay distinguishable from the fill; for example, cell
  // (100, 40) gives 180 % 96 = 84.
  return static_cast<std::uint8_t>((x + 2 * y) % 96);
}

SpawnRecord spawn_at(std::uint16_t x, std::uint16_t y, std::uint8_t anim) {
  SpawnRecord r;
  r.x = x;
  r.y = y;
  r.anim_index = anim;
  return r;
}

RecipeInput input_16x3() {
  RecipeInput input;
  input.size = {16, 3};
  // Each screen is 16 x 16 cells, so 16 x 3 screens give 256 x 48 cells (12288 bytes), stored row
  // by row with x varying fastest.
  for (std::uint32_t y = 0; y < 48; ++y) {
    for (std::uint32_t x = 0; x < 256; ++x) input.cells.push_back(loaded(x, y));
  }
  // One edge byte and one scene byte per screen, 48 each, row-major with a stride of 16; scene
  // bytes start at 1 so a moved value never looks like a cleared 0.
  for (std::uint8_t i = 0; i < 48; ++i) {
    input.edge.push_back(static_cast<std::uint8_t>(0x30 + i));
    input.scene.push_back(static_cast<std::uint8_t>(i + 1));
  }
  // Positions are in pixels, 16 per cell: the first spawn sits at cell (80, 5), inside the first
  // built-in move's source; the second, at cell (4, 2), is outside every move.
  input.spawns = {spawn_at(0x0500, 0x0050, 1), spawn_at(0x0040, 0x0020, 2)};
  // The second field is the horizontal one (0x500 = cell 80) and the first the vertical one (0x50
  // = cell 5), the same cell as the first spawn.
  input.start = {0x0050, 0x0500, 0x0048, 0x0550};
  return input;
}

// A built-in recipe with its sources cleared, so that it takes any layout.
LevelRecipe builtin(std::size_t position) {
  // Position 0 is the level 2 recipe and 1 the level 3 recipe, in table order; their listed
  // sources match no layout built here, so apply would reject every input without the clear.
  LevelRecipe recipe = parse_builtin_recipes().value().at(position);
  recipe.sources.clear();
  return recipe;
}

TEST(LevelRecipeApply, FirstBuiltinRecipeMovesTheBands) {
  const auto result = builtin(0).apply(input_16x3());
  ASSERT_TRUE(result) << result.error();
  const LevelLayout& layout = result->layout;
  // 17 x 4 screens of 16 x 16 cells give 272 x 64 = 17408 cells.
  EXPECT_EQ(layout.geometry(), (LayoutGeometry{17, 4, 0xFFFF, 0}));
  ASSERT_EQ(layout.cells().size(), 17408u);
  const auto expected = [](std::uint32_t c, std::uint32_t r) -> std::uint8_t {
    // Both moves read the loaded cells, not the result of the earlier move: the second move's
    // source overlaps the first move's destination, yet its cells still equal loaded(c - 32, r -
    // 16).
    if (r >= 16 && r < 32 && c >= 96 && c < 272) return loaded(c - 32, r - 16);   // first move
    if (r >= 32 && r < 64 && c >= 128 && c < 272) return loaded(c - 32, r - 16);  // second move
    // Both move sources are filled with 96 first; only the parts no destination covers stay 96.
    if (r < 16 && c >= 64 && c < 240) return 96;                                  // vacated
    if (r >= 16 && r < 48 && c >= 96 && c < 240) return 96;                       // vacated
    // Cells outside any move keep their loaded value; the new column 256..271 and rows 48..63 hold
    // the fill.
    if (c < 256 && r < 48) return loaded(c, r);
    return 96;
  };
  int wrong = 0;
  for (std::uint32_t r = 0; r < 64; ++r) {
    for (std::uint32_t c = 0; c < 272; ++c) {
      // Counts every wrong cell but reports only the first five, to keep the output short.
      if (layout.cell(c, r) != expected(c, r) && ++wrong <= 5) ADD_FAILURE() << "cell " << c << ", " << r;
    }
  }
  EXPECT_EQ(wrong, 0);

  // Open camera replaced every lock byte.
  const auto edge = [&](int sx, int sy) { return result->edge.at(static_cast<std::size_t>(sy * 17 + sx)); };
  // With open camera the border bytes combine 4 on the top row, 8 on the bottom row, 2 on the left
  // column and 1 on the right column, so the top-left corner is 4 + 2 = 6 and the interior is 0.
  EXPECT_EQ(edge(0, 0), 6);
  EXPECT_EQ(edge(16, 0), 5);
  EXPECT_EQ(edge(0, 3), 10);
  EXPECT_EQ(edge(16, 3), 9);
  EXPECT_EQ(edge(7, 0), 4);
  EXPECT_EQ(edge(7, 3), 8);
  EXPECT_EQ(edge(0, 2), 2);
  EXPECT_EQ(edge(16, 1), 1);
  EXPECT_EQ(edge(7, 2), 0);

  // Scenes: loaded, vacated, carried by each move, then the two edits.
  const auto scene = [&](int sx, int sy) { return result->scene.at(static_cast<std::size_t>(sy * 17 + sx)); };
  // The loaded table has a stride of 16: screen (3, 1) is index 19, holding 19 + 1 = 20.
  EXPECT_EQ(scene(3, 1), 20);   // loaded (3, 1)
  EXPECT_EQ(scene(4, 0), 0);    // vacated
  // The first move shifts screens by (+2, +1): loaded (5, 0) is index 5, holding 6.
  EXPECT_EQ(scene(7, 1), 6);    // from (5, 0)
  EXPECT_EQ(scene(8, 2), 23);   // from (6, 1)
  EXPECT_EQ(scene(16, 3), 47);  // from (14, 2)
  EXPECT_EQ(scene(0, 3), 0);    // outside the loaded layout
  // Screens (5, 1) and (6, 1) are cleared by the recipe's two scene edits, which run after the
  // moves; (6, 1) would otherwise hold the value carried from (4, 0).
  EXPECT_EQ(scene(5, 1), 0);
  EXPECT_EQ(scene(6, 1), 0);

  // The spawn in the first move's source moves with it; the records are sorted by x.
  ASSERT_EQ(result->spawns.size(), 2u);
  EXPECT_EQ(result->spawns[0].x, 0x0040);
  // The moved spawn gains 32 cells (0x200 px) in x and 16 cells (0x100 px) in y, and now sorts
  // after the unmoved one at 0x40.
  EXPECT_EQ(result->spawns[1].x, 0x0700);
  EXPECT_EQ(result->spawns[1].y, 0x0150);
  EXPECT_EQ(result->spawns[1].anim_index, 1);
  // The start moves the same way, the camera by the same offset.
  EXPECT_EQ(result->start, (LevelStart{0x0150, 0x0700, 0x0148, 0x0750}));
  // Neither the input nor the recipe has a secret start, so none is produced.
  EXPECT_FALSE(result->secret_start);
}

TEST(LevelRecipeApply, SecondBuiltinRecipeLocksTheMiddleRow) {
  const auto result = builtin(1).apply(input_16x3());
  ASSERT_TRUE(result) << result.error();
  const std::vector<std::uint8_t> row0(result->edge.begin(), result->edge.begin() + 16);
  const std::vector<std::uint8_t> row1(result->edge.begin() + 16, result->edge.begin() + 32);
  // Screen edits override the open-camera border: (13, 0) gets 5 where the border gave 4, while
  // (15, 0) is the corner 4 + 1.
  EXPECT_EQ(row0, (std::vector<std::uint8_t>{6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 4, 5}));
  // Column 14 of the middle row is interior and unedited, so it stays 0; column 15 gets only the
  // right-border 1.
  EXPECT_EQ(row1, (std::vector<std::uint8_t>{10, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 9, 0, 1}));
  EXPECT_EQ(result->layout.cells(), input_16x3().cells);
  EXPECT_EQ(result->scene, input_16x3().scene);
}

TEST(LevelRecipeApply, LevelWithoutScreenTablesGetsZeroBytes) {
  RecipeInput input = input_16x3();
  input.edge.clear();
  input.scene.clear();
  LevelRecipe recipe = builtin(1);
  recipe.open_camera = false;
  recipe.screens.clear();
  recipe.world = {17, 3};
  const auto result = recipe.apply(input);
  ASSERT_TRUE(result) << result.error();
  // With no loaded tables, open camera off and no edits, every one of the 17 x 3 = 51 screens gets
  // 0.
  EXPECT_EQ(result->edge, std::vector<std::uint8_t>(51, 0));
  EXPECT_EQ(result->scene, std::vector<std::uint8_t>(51, 0));
}

TEST(LevelRecipeApply, PaintsWriteCells) {
  LevelRecipe recipe = builtin(1);
  // The fill covers cells x 10..12, y 2..3; the cell list is laid out in rows of 2 from (11, 3),
  // so it overlaps the fill on row 3.
  recipe.paint = {Paint{PaintFill{{10, 2}, {3, 2}, 7}}, Paint{PaintCells{{11, 3}, 2, {40, 41, 42, 43}}}};
  const auto result = recipe.apply(input_16x3());
  ASSERT_TRUE(result) << result.error();
  const LevelLayout& l = result->layout;
  EXPECT_EQ(l.cell(10, 2), 7);
  EXPECT_EQ(l.cell(12, 2), 7);
  EXPECT_EQ(l.cell(10, 3), 7);
  EXPECT_EQ(l.cell(11, 3), 40);  // the later paint wins
  EXPECT_EQ(l.cell(12, 3), 41);
  EXPECT_EQ(l.cell(11, 4), 42);
  EXPECT_EQ(l.cell(12, 4), 43);
  EXPECT_EQ(l.cell(13, 2), loaded(13, 2));
}

TEST(LevelRecipeApply, SpawnPlacementAndOrder) {
  RecipeInput input = input_16x3();
  input.spawns = {spawn_at(0x0300, 0x10, 0), spawn_at(0x0100, 0x10, 1), spawn_at(0x0100, 0x20, 2),
                  spawn_at(0x0200, 0x10, 3)};
  LevelRecipe recipe = builtin(1);
  // A placement is {spawn index, x, y}: it moves spawn 3 to x 0x100, which ties it with spawns 1
  // and 2.
  recipe.spawns = {{3, 0x0100, 0x0030}};
  const auto result = recipe.apply(input);
  ASSERT_TRUE(result) << result.error();
  std::vector<int> anims;
  for (const auto& s : result->spawns) anims.push_back(s.anim_index);
  // The sort is stable: the three spawns at x 0x100 keep their input order 1, 2, 3 ahead of spawn
  // 0 at 0x300.
  EXPECT_EQ(anims, (std::vector<int>{1, 2, 3, 0}));  // equal x keep their order
  EXPECT_EQ(result->spawns[2].y, 0x0030);
}

TEST(LevelRecipeApply, SecretStart) {
  RecipeInput input = input_16x3();
  input.secret_start = LevelStart{0x0050, 0x0500, 0x0048, 0x0550};
  auto result = builtin(0).apply(input);
  ASSERT_TRUE(result) << result.error();
  // The loaded secret start is carried by the first move exactly like the start.
  EXPECT_EQ(result->secret_start, (LevelStart{0x0150, 0x0700, 0x0148, 0x0750}));

  LevelRecipe recipe = builtin(0);
  recipe.secret_start = LevelStart{1, 2, 3, 4};
  result = recipe.apply(input);
  ASSERT_TRUE(result);
  // A secret start in the recipe replaces the loaded one instead of being moved.
  EXPECT_EQ(result->secret_start, (LevelStart{1, 2, 3, 4}));

  input.secret_start.reset();
  result = recipe.apply(input);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->secret_start, (LevelStart{1, 2, 3, 4}));
  result = builtin(0).apply(input);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->secret_start);
}

TEST(LevelRecipeApply, Failures) {
  struct Case {
    const char* name;
    void (*change)(LevelRecipe&, RecipeInput&);
    std::string error;
  };
  const std::vector<Case> cases = {
      {"schema", [](LevelRecipe& r, RecipeInput&) { r.schema = "orv2-expanded-level/2"; },
       "level 02 recipe: schema \"orv2-expanded-level/2\", expected \"orv2-expanded-level/1\""},
      {"sources",
       [](LevelRecipe& r, RecipeInput& i) {
         // The uppercase spelling of the id the loader reports (lowercase in the message) does not
         // match, so the comparison is exact.
         r.sources = {"6E431751526DE325", "abc"};
         i.cells.assign(12288, 0);
       },
       "level 02 recipe: written for layouts [\"6E431751526DE325\", \"abc\"], loaded 6e431751526de325"},
      {"world width 0",
       [](LevelRecipe& r, RecipeInput&) {
         r.world = {0, 3};
       },
       "level 02 recipe: world 0x3 screens: limits are 1-256x1-255"},
      {"world height 256",
       [](LevelRecipe& r, RecipeInput&) {
         r.world = {17, 256};
       },
       "level 02 recipe: world 17x256 screens: limits are 1-256x1-255"},
      {"world smaller",
       [](LevelRecipe& r, RecipeInput&) {
         r.world = {16, 2};
       },
       "level 02 recipe: world [16, 2] is smaller than the loaded 16x3 screens"},
      {"fill", [](LevelRecipe& r, RecipeInput&) { r.fill = 128; },
       "level 02 recipe: fill metatile 128 is past the 128-entry table"},
      {"empty move",
       [](LevelRecipe& r, RecipeInput&) {
         r.moves = {{{0, 0}, {0, 16}, {0, 0}}};
       },
       "level 02 recipe: move source [0, 0]+[0, 16] is empty or leaves the 256x48-cell layout"},
      {"move source past the layout",
       [](LevelRecipe& r, RecipeInput&) {
         // The source starts far past the 256-cell width, and this check rejects it.
         r.moves = {{{65535, 0}, {2, 1}, {0, 0}}};
       },
       "level 02 recipe: move source [65535, 0]+[2, 1] is empty or leaves the 256x48-cell layout"},
      {"move destination",
       [](LevelRecipe& r, RecipeInput&) {
         // Move destinations are checked against the 272 x 64 world, while sources are checked
         // against the loaded 256 x 48 layout; 260 + 16 = 276 is past 272.
         r.moves.push_back({{0, 0}, {16, 16}, {260, 50}});
       },
       "level 02 recipe: move destination [260, 50]+[16, 16] is empty or leaves the 272x64-cell layout"},
      {"paint fill id",
       [](LevelRecipe& r, RecipeInput&) {
         r.paint = {Paint{PaintFill{{0, 0}, {1, 1}, 200}}};
       },
       "level 02 recipe: paint metatile 200 is past the 128-entry table"},
      {"paint fill outside",
       [](LevelRecipe& r, RecipeInput&) {
         r.paint = {Paint{PaintFill{{270, 0}, {4, 1}, 1}}};
       },
       "level 02 recipe: paint [270, 0]+[4, 1] is empty or leaves the 272x64-cell layout"},
      {"ragged cells",
       [](LevelRecipe& r, RecipeInput&) {
         r.paint = {Paint{PaintCells{{3, 4}, 2, {1, 2, 3, 4, 5}}}};
       },
       "level 02 recipe: paint at [3, 4]: 5 ids do not fill rows of 2"},
      {"cells width 0",
       [](LevelRecipe& r, RecipeInput&) {
         r.paint = {Paint{PaintCells{{3, 4}, 0, {1}}}};
       },
       "level 02 recipe: paint at [3, 4]: 1 ids do not fill rows of 0"},
      {"cells id",
       [](LevelRecipe& r, RecipeInput&) {
         r.paint = {Paint{PaintCells{{0, 0}, 2, {1, 130}}}};
       },
       "level 02 recipe: paint metatile 130 is past the 128-entry table"},
      {"screen edit outside",
       [](LevelRecipe& r, RecipeInput&) {
         r.screens.push_back({{17, 0}, 1, std::nullopt});
       },
       "level 02 recipe: screen edit [17, 0] is outside the world"},
      {"lock bits",
       [](LevelRecipe& r, RecipeInput&) {
         r.screens.push_back({{1, 1}, 16, std::nullopt});
       },
       "level 02 recipe: screen [1, 1]: lock bits 0x10 past bit 3"},
      {"missing spawn",
       [](LevelRecipe& r, RecipeInput&) {
         // The input has two spawns, indices 0 and 1.
         r.spawns = {{2, 0, 0}};
       },
       "level 02 recipe: spawn 2 does not exist"},
      {"spawn placed twice",
       [](LevelRecipe& r, RecipeInput& i) {
         i.spawns.resize(4);
         // The duplicate is reported even when another placement separates the two.
         r.spawns = {{3, 0, 0}, {1, 0, 0}, {3, 16, 16}};
       },
       "level 02 recipe: spawn 3 is placed twice"},
      {"placement outside",
       [](LevelRecipe& r, RecipeInput&) {
         // The world is 17 x 256 = 4352 = 0x1100 pixels wide, so x must stay below 0x1100.
         r.spawns = {{1, 0x1100, 0}};
       },
       "level 02 recipe: spawn 1 at (0x1100, 0x0000) is outside the world"},
      {"spawn in two moves",
       [](LevelRecipe& r, RecipeInput& i) {
         r.moves = {{{0, 0}, {4, 4}, {0, 48}}, {{0, 0}, {2, 2}, {20, 48}}};
         // Cell (1, 1) lies in both sources, so the spawn has no single destination.
         i.spawns = {spawn_at(0x0010, 0x0010, 0)};
       },
       "level 02 recipe: spawn 0 at (0x0010, 0x0010) is in two moves; place it"},
      {"start outside",
       [](LevelRecipe& r, RecipeInput&) {
         r.start = LevelStart{0x50, 0x1100, 0, 0};
       },
       "level 02 recipe: start at (0x1100, 0x0050) is outside the world"},
      {"start in two moves",
       [](LevelRecipe& r, RecipeInput& i) {
         r.moves = {{{0, 0}, {4, 4}, {0, 48}}, {{0, 0}, {2, 2}, {20, 48}}};
         // With no spawns, the start at cell (0, 0) is the only point lying in both sources.
         i.spawns.clear();
         i.start = {0x0008, 0x0008, 0, 0};
       },
       "level 02 recipe: start at (0x0008, 0x0008) is in two moves; place it"},
      {"secret start outside",
       [](LevelRecipe& r, RecipeInput&) {
         // The first field 0x400 = 4 x 256 pixels equals the world height of 4 screens, one past
         // the last row.
         r.secret_start = LevelStart{0x0400, 0x0010, 0, 0};
       },
       "level 02 recipe: secret start at (0x0010, 0x0400) is outside the world"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh recipe and input, so no change leaks into the next case.
    LevelRecipe recipe = builtin(0);
    RecipeInput input = input_16x3();
    c.change(recipe, input);
    const auto result = recipe.apply(input);
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error(), c.error) << c.name;
  }
}

TEST(LevelRecipeApply, EdgeCasesThatPass) {
  LevelRecipe recipe = builtin(0);
  // 0x10FF is the last pixel column of the 0x1100-wide world.
  recipe.start = LevelStart{0x50, 0x10FF, 0xFFFF, 0xFFFF};  // the camera is not tested
  auto result = recipe.apply(input_16x3());
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->start, (LevelStart{0x50, 0x10FF, 0xFFFF, 0xFFFF}));

  // A spawn in two move sources is fine once a placement names it.
  recipe = builtin(0);
  recipe.moves = {{{0, 0}, {4, 4}, {0, 48}}, {{0, 0}, {2, 2}, {20, 48}}};
  // Naming spawn 0 in a placement settles which position it gets, so the two-move check no longer
  // rejects it.
  recipe.spawns = {{0, 0x0100, 0x0100}};
  RecipeInput input = input_16x3();
  input.spawns = {spawn_at(0x0010, 0x0010, 0)};
  // The start moves to cell (16, 16), outside both sources, so it raises no two-move error.
  input.start = {0x0100, 0x0100, 0, 0};
  result = recipe.apply(input);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->spawns[0].x, 0x0100);

  // An empty source list takes any layout; the right id does too.
  recipe = builtin(0);
  // The lowercase spelling of the reported layout id is accepted.
  recipe.sources = {"6e431751526de325"};
  input = input_16x3();
  input.cells.assign(12288, 0);
  EXPECT_TRUE(recipe.apply(input));
}

}  // namespace
}  // namespace orv2::level_docs
