/*
 * Tests where cells are stored, how they are counted, how fills expand, and each build's error
 * text. It also runs parse_scenery end to end: reading, the form rule, and the message each bad
 * document yields.
 */
#include "core/scenery/scenery_canvas.hpp"

#include <gtest/gtest.h>

#include "core/scenery/parse_scenery.hpp"

namespace orv2::scenery {
namespace {

// Builds a SceneryFill from its top-left cell, its size and its pattern rows.
SceneryFill fill(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                 std::vector<std::vector<std::uint8_t>> tiles) {
  return SceneryFill{{x, y}, {width, height}, std::move(tiles)};
}

// Window cells come first, row by row, so (0, 0) precedes (255, 47). Chunks follow in key order:
// (-2048, 2047), then (-1, -1), then (16, 0). Inside chunk (-1, -1), (-1, -16) is row 0 and (-1,
// -1) is row 15, so (-1, -16) is listed first. That gives three chunks for four out-of-window
// cells.
TEST(SceneryCanvas, PaintsListTheWindowThenChunksInKeyOrder) {
  SceneryCanvas canvas;
  ASSERT_TRUE(canvas.set(255, 47, 1, 256));
  ASSERT_TRUE(canvas.set(256, 0, 2, 256));
  ASSERT_TRUE(canvas.set(-1, -1, 3, 256));
  ASSERT_TRUE(canvas.set(-1, -16, 4, 256));  // chunk (-1, -1), row 0
  ASSERT_TRUE(canvas.set(-32768, 32767, 5, 256));
  ASSERT_TRUE(canvas.set(0, 0, 6, 256));
  const std::vector<SceneryPaint> expected = {
      {0, 0, 6}, {255, 47, 1}, {-32768, 32767, 5}, {-1, -16, 4}, {-1, -1, 3}, {256, 0, 2},
  };
  EXPECT_EQ(canvas.paints(), expected);
  EXPECT_EQ(canvas.count(), 6u);
  EXPECT_EQ(canvas.chunks().size(), 3u);
}

// While only out-of-window cells are set, no window is allocated.
TEST(SceneryCanvas, GetLooksInTheWindowOrTheChunk) {
  SceneryCanvas canvas;
  EXPECT_FALSE(canvas.get(0, 0));
  ASSERT_TRUE(canvas.set(-1, 0, 7, 256));
  ASSERT_TRUE(canvas.set(256, 0, 8, 256));
  EXPECT_FALSE(canvas.has_window());
  EXPECT_FALSE(canvas.get(0, 0));  // inside the window, which is absent
  EXPECT_EQ(canvas.get(-1, 0), 7);
  EXPECT_EQ(canvas.get(256, 0), 8);
  // (256, 0) falls in chunk (16, 0) and (-1, 0) falls in chunk (-1, 0).
  EXPECT_EQ(canvas.chunks().count({16, 0}), 1u);
  EXPECT_EQ(canvas.chunks().count({-1, 0}), 1u);
  // Chunk (16, 0) exists, but this cell of it is empty.
  EXPECT_FALSE(canvas.get(257, 0));
  // 65535 is past the int16 range, so get reports empty instead of finding a cell.
  EXPECT_FALSE(canvas.get(-1 + 65536, 0));  // outside 16-bit coordinates: never wraps
  EXPECT_FALSE(canvas.get(-32769, 0));

  ASSERT_TRUE(canvas.set(10, 10, 9, 256));
  EXPECT_TRUE(canvas.has_window());
  EXPECT_EQ(canvas.get(10, 10), 9);
  // The window now exists, yet its other cells stay empty.
  EXPECT_FALSE(canvas.get(11, 10));
}

// Replacing a cell keeps the counts; only new cells add to them.
TEST(SceneryCanvas, SetReplacesAndCountsOnce) {
  SceneryCanvas canvas;
  ASSERT_TRUE(canvas.set(300, 300, 1, 256));
  ASSERT_TRUE(canvas.set(300, 300, 2, 256));
  ASSERT_TRUE(canvas.set(5, 5, 1, 256));
  ASSERT_TRUE(canvas.set(5, 5, 0, 256));
  EXPECT_EQ(canvas.count(), 2u);
  // (300, 300) lies in chunk (300 >> 4, 300 >> 4) = (18, 18).
  EXPECT_EQ(canvas.chunks().at({18, 18}).count, 1);
  EXPECT_EQ(canvas.get(300, 300), 2);
  // Id 0 is a real metatile, distinct from kEmpty.
  EXPECT_EQ(canvas.get(5, 5), 0);

  // An id must be strictly below the limit, so with limit 128, 128 is refused and 127 is accepted.
  auto refused = canvas.set(-3, 4, 128, 128);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "scenery paint (-3, 4) metatile 128 is not in the level");
  EXPECT_TRUE(canvas.set(-3, 4, 127, 128));
}

TEST(SceneryCanvas, FillsRepeatTheirPattern) {
  // A width-3 fill at x = -1 with pattern {1, 2} gives -1 -> 1, 0 -> 2 and 1 -> 1 by k % 2.
  // paints() then lists the two window cells before the chunk cell at -1.
  auto canvas = SceneryCanvas::from_fills(std::vector{fill(-1, 0, 3, 1, {{1, 2}})}, 256);
  ASSERT_TRUE(canvas) << canvas.error();
  EXPECT_EQ(canvas->paints(), (std::vector<SceneryPaint>{{0, 0, 2}, {1, 0, 1}, {-1, 0, 1}}));
  EXPECT_EQ(canvas->get(-1, 0), 1);

  // Height 3 over two pattern rows: row 2 reuses row 0, so (0, 2) = 1, and (1, 1) takes row 1,
  // column 1, which is 4.
  auto two_rows = SceneryCanvas::from_fills(std::vector{fill(0, 0, 2, 3, {{1, 2}, {3, 4}})}, 256);
  ASSERT_TRUE(two_rows);
  EXPECT_EQ(two_rows->get(0, 2), 1);
  EXPECT_EQ(two_rows->get(1, 1), 4);

  // The second fill overwrites (1, 1) with 9, so four cells are set, not five.
  auto later_wins =
      SceneryCanvas::from_fills(std::vector{fill(0, 0, 2, 2, {{1}}), fill(1, 1, 1, 1, {{9}})}, 256);
  ASSERT_TRUE(later_wins);
  EXPECT_EQ(later_wins->get(1, 1), 9);
  EXPECT_EQ(later_wins->count(), 4u);
}

TEST(SceneryCanvas, FillErrors) {
  struct Case {
    const char* name;
    std::vector<SceneryFill> fills;
    std::uint64_t limit;
    const char* message;  // empty: the build succeeds
  };
  // An empty message means the build must succeed. Three cases probe the area limit. 4096 x 4096
  // equals the limit, so the shape check reports instead. One extra cell makes 16777217. In
  // "metatile over the limit", the cell at -4 takes 3 and passes, while the cell at -3 takes 90,
  // which limit 90 refuses. For the y case, 32760 + 9 = 32769 runs past 32768.
  const Case cases[] = {
      {"no rows",
       {fill(2, 3, 1, 1, {})},
       256,
       "scenery fill at (2, 3): it needs a size and equal, non-empty tile rows"},
      {"zero width",
       {fill(2, 3, 0, 1, {{1}})},
       256,
       "scenery fill at (2, 3): it needs a size and equal, non-empty tile rows"},
      {"zero height",
       {fill(2, 3, 1, 0, {{1}})},
       256,
       "scenery fill at (2, 3): it needs a size and equal, non-empty tile rows"},
      {"empty first row",
       {fill(2, 3, 1, 1, {{}})},
       256,
       "scenery fill at (2, 3): it needs a size and equal, non-empty tile rows"},
      {"rows of 2 and 3",
       {fill(-2, 3, 1, 1, {{1, 2}, {1, 2, 3}})},
       256,
       "scenery fill at (-2, 3): it needs a size and equal, non-empty tile rows"},
      {"x 32767 width 1", {fill(32767, 0, 1, 1, {{1}})}, 256, ""},
      {"x 32767 width 2",
       {fill(32767, 0, 2, 1, {{1}})},
       256,
       "scenery fill at (32767, 0) runs past the canvas"},
      {"y 32760 height 9",
       {fill(0, 32760, 1, 9, {{1}})},
       256,
       "scenery fill at (0, 32760) runs past the canvas"},
      {"metatile over the limit",
       {fill(-4, 0, 2, 1, {{3, 90}})},
       90,
       "scenery paint (-3, 0) metatile 90 is not in the level"},
      // The area check passes before the first fill's shape is judged.
      {"exactly the area limit",
       {fill(0, 0, 4096, 4096, {})},
       256,
       "scenery fill at (0, 0): it needs a size and equal, non-empty tile rows"},
      {"one cell over",
       {fill(0, 0, 4096, 4096, {}), fill(0, 0, 1, 1, {{1}})},
       256,
       "scenery fills describe 16777217 cells, over 16777216"},
      {"huge sizes",
       {fill(0, 0, 65535, 65535, {{1}}), fill(0, 0, 65535, 65535, {{1}})},
       256,
       "scenery fills describe 8589672450 cells, over 16777216"},
  };
  for (const auto& c : cases) {
    auto canvas = SceneryCanvas::from_fills(c.fills, c.limit);
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(canvas) << c.name << ": " << canvas.error();
    } else {
      ASSERT_FALSE(canvas) << c.name;
      EXPECT_EQ(canvas.error(), c.message) << c.name;
    }
  }
}

TEST(SceneryCanvas, PaintsMayNotRepeatACell) {
  const std::vector<SceneryPaint> twice = {{-5, 7, 1}, {3, 3, 2}, {-5, 7, 1}};
  auto canvas = SceneryCanvas::from_paints(twice, 256);
  ASSERT_FALSE(canvas);
  EXPECT_EQ(canvas.error(), "scenery paint (-5, 7) is duplicated");

  // The first paint's 89 passes and the second's 90 is refused, so errors name the failing entry.
  auto over = SceneryCanvas::from_paints(std::vector<SceneryPaint>{{1, 1, 89}, {2, 1, 90}}, 90);
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error(), "scenery paint (2, 1) metatile 90 is not in the level");

  // A canvas rebuilt from its own paints is the same canvas.
  auto built = SceneryCanvas::from_fills(std::vector{fill(-20, -8, 300, 60, {{1, 2, 3}, {4, 5, 6}})}, 256);
  ASSERT_TRUE(built);
  // The fill spans both window and chunks. Equality compares the window, chunks (with their
  // counts) and count_, so the round trip must set exactly the same cells.
  auto rebuilt = SceneryCanvas::from_paints(built->paints(), 256);
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(*rebuilt, *built);
}

TEST(ParseScenery, ReadsEitherFormOrReportsWhy) {
  // "{}" has no format, so it is the paints form with no cells and no window.
  auto empty = parse_scenery("{}");
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_TRUE(empty->empty());
  EXPECT_FALSE(empty->has_window());

  auto fills = parse_scenery(
      R"({"format": "orv2-scenery/2", "fills": [{"at": [-16, -6], "size": [2, 1], "tiles": [[4, 5]]}]})");
  ASSERT_TRUE(fills) << fills.error();
  EXPECT_EQ(fills->paints(), (std::vector<SceneryPaint>{{-16, -6, 4}, {-15, -6, 5}}));

  // Limit 256 accepts id 255 far outside the window.
  auto paints = parse_scenery(R"({"paints": [{"x": 300, "y": 1, "metatile": 255}]})");
  ASSERT_TRUE(paints) << paints.error();
  EXPECT_EQ(paints->get(300, 1), 255);

  struct Case {
    const char* text;
    const char* message;
  };
  // parse_scenery adds no scene prefix, so each message is the bare rule or canvas text.
  const Case cases[] = {
      {R"({"format": "orv2-scenery/1"})", "scenery format orv2-scenery/1 is not orv2-scenery/2"},
      {R"({"fills": [{"at": [0, 0], "size": [1, 1], "tiles": [[1]]}]})",
       "scenery mixes `paints` and `fills`"},
      {R"({"paints": [{"x": 1, "y": 1, "metatile": 1}, {"x": 1, "y": 1, "metatile": 2}]})",
       "scenery paint (1, 1) is duplicated"},
      {R"({"format": "orv2-scenery/2", "fills": [{"at": [0, 0], "size": [1, 1], "tiles": []}]})",
       "scenery fill at (0, 0): it needs a size and equal, non-empty tile rows"},
  };
  for (const auto& c : cases) {
    auto canvas = parse_scenery(c.text);
    ASSERT_FALSE(canvas) << c.text;
    EXPECT_EQ(canvas.error(), c.message);
  }
  // The document reader rejects unknown keys, and text after the document is refused.
  EXPECT_FALSE(parse_scenery(R"({"paints": [], "extra": 1})"));
  EXPECT_FALSE(parse_scenery("{} x"));
}

}  // namespace
}  // namespace orv2::scenery
