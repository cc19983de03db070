/*
 * Tests scene key texts, the ordering of keys, and the registry. The registry tests cover building
 * from entries, looking up stored and absent scenes, and the exact error text each rejected entry
 * yields. They also check that a failed insert leaves earlier scenes in place.
 */
#include "core/scenery/scene_scenery.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace orv2::scenery {
namespace {

// A fills-form document that puts 3 at (-2, 0) and 89 at (-1, 0). Since 89 is the highest block
// number, it passes the insert limit of 90.
constexpr const char* kOneBlock =
    R"({"format": "orv2-scenery/2", "fills": [{"at": [-2, 0], "size": [2, 1], "tiles": [[3, 89]]}]})";

TEST(SceneryScene, KeyTexts) {
  struct Case {
    SceneryScene scene;
    const char* text;
  };
  const Case cases[] = {
      {SceneryScene::map(2), "map-2"},
      {SceneryScene::title(), "title"},
      {SceneryScene::file_select(), "file-select"},
      {SceneryScene::game_over(), "game-over"},
      {SceneryScene::castle(), "castle"},
      {SceneryScene::arena(5, 0), "arena-5-0"},
      {SceneryScene::ending(), "ending"},
  };
  for (const auto& c : cases) EXPECT_EQ(scenery_scene_key(c.scene), c.text);
}

// The defaulted <=> compares kind first, so map(14) comes before title(). It then compares a, then
// b, so arena(4, 6) comes before arena(5, 0).
TEST(SceneryScene, OrderedByKindThenNumbers) {
  const std::vector<SceneryScene> ordered = {
      SceneryScene::map(0),        SceneryScene::map(14),     SceneryScene::title(),
      SceneryScene::file_select(), SceneryScene::game_over(), SceneryScene::castle(),
      SceneryScene::arena(4, 6),   SceneryScene::arena(5, 0), SceneryScene::arena(5, 1),
      SceneryScene::ending(),
  };
  for (std::size_t i = 1; i < ordered.size(); ++i) {
    EXPECT_LT(ordered[i - 1], ordered[i]) << scenery_scene_key(ordered[i - 1]);
  }
}

// "{}" is a paints-form document with no cells, so map(14) is stored with an empty canvas and
// still counts among the four scenes. arena(31, 6) is the highest valid level and area.
TEST(SceneryRegistry, BuildsFromEntriesAndFindsThem) {
  const std::vector<ScenerySource> entries = {
      {SceneryScene::arena(5, 0), kOneBlock},
      {SceneryScene::map(2), R"({"paints": [{"x": 10, "y": -1, "metatile": 0}]})"},
      {SceneryScene::map(14), "{}"},
      {SceneryScene::arena(31, 6), kOneBlock},
  };
  auto registry = build_scenery_registry(entries);
  ASSERT_TRUE(registry) << registry.error();
  EXPECT_EQ(registry->scenes().size(), 4u);
  EXPECT_EQ(search_scenery_scene(*registry, SceneryScene::arena(5, 0)).get(-1, 0), 89);
  EXPECT_EQ(search_scenery_scene(*registry, SceneryScene::map(2)).get(10, -1), 0);
  // Title has no entry, so the lookup yields the registry's empty canvas.
  EXPECT_TRUE(search_scenery_scene(*registry, SceneryScene::title()).empty());

  auto none = build_scenery_registry({});
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->scenes().empty());
}

TEST(SceneryRegistry, Errors) {
  struct Case {
    const char* name;
    std::vector<ScenerySource> entries;
    const char* message;
  };
  // Canvas and form-rule failures arrive prefixed with the scene key, while key-range and
  // duplicate failures carry no prefix. Each case checks the first failure's full message.
  const Case cases[] = {
      {"duplicate",
       {{SceneryScene::map(2), "{}"}, {SceneryScene::map(2), kOneBlock}},
       "duplicate scenery scene map-2"},
      {"map 15", {{SceneryScene::map(15), "{}"}}, "invalid scenery map 15"},
      {"arena level 32", {{SceneryScene::arena(32, 0), "{}"}}, "invalid scenery arena 32/0"},
      {"arena area 7", {{SceneryScene::arena(0, 7), "{}"}}, "invalid scenery arena 0/7"},
      {"block 90",
       {{SceneryScene::title(),
         R"({"format": "orv2-scenery/2", "fills": [{"at": [0, -1], "size": [1, 1], "tiles": [[90]]}]})"}},
       "scene title: scenery paint (0, -1) metatile 90 is not in the level"},
      {"bad format",
       {{SceneryScene::ending(), R"({"format": "orv2-scenery/1"})"}},
       "scene ending: scenery format orv2-scenery/1 is not orv2-scenery/2"},
      {"mixed forms",
       {{SceneryScene::castle(), R"({"fills": [{"at": [0, 0], "size": [1, 1], "tiles": [[1]]}]})"}},
       "scene castle: scenery mixes `paints` and `fills`"},
      // A text is read before its key is judged.
      {"bad text under a bad key",
       {{SceneryScene::map(20), R"({"format": "x"})"}},
       "scene map-20: scenery format x is not orv2-scenery/2"},
  };
  for (const auto& c : cases) {
    auto registry = build_scenery_registry(c.entries);
    ASSERT_FALSE(registry) << c.name;
    EXPECT_EQ(registry.error(), c.message) << c.name;
  }

  // "{" fails in the JSON reader. Only the scene prefix is pinned, since the reader's own wording
  // is not tested here.
  auto syntax = build_scenery_registry(std::vector<ScenerySource>{{SceneryScene::game_over(), "{"}});
  ASSERT_FALSE(syntax);
  EXPECT_EQ(syntax.error().rfind("scene game-over: ", 0), 0u) << syntax.error();
}

TEST(SceneryRegistry, InsertChecksKeysAndBlocks) {
  SceneryRegistry registry;
  scenery::SceneryCanvas canvas;
  // Built with limit 256; the insert still accepts it because 89 is below 90.
  ASSERT_TRUE(canvas.set(-1, -1, 89, 256));
  EXPECT_TRUE(insert_scenery_scene(registry, SceneryScene::map(0), canvas));
  auto twice = insert_scenery_scene(registry, SceneryScene::map(0), canvas);
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.error(), "duplicate scenery scene map-0");
  // Id 200 is accepted with limit 256 but refused by the insert's rebuild with limit 90.
  ASSERT_TRUE(canvas.set(300, 0, 200, 256));
  auto block = insert_scenery_scene(registry, SceneryScene::castle(), canvas);
  ASSERT_FALSE(block);
  EXPECT_EQ(block.error(), "scene castle: scenery paint (300, 0) metatile 200 is not in the level");
  // Neither failed insert stored anything, so only map(0) remains.
  EXPECT_EQ(registry.scenes().size(), 1u);
}

}  // namespace
}  // namespace orv2::scenery
