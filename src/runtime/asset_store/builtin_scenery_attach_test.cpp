// Attaching the built-in scenery to a loaded store.

#include "runtime/asset_store/builtin_scenery_attach.hpp"

#include <gtest/gtest.h>

#include "tests/support/asset_kit.hpp"

namespace orv2::asset_store {
namespace {

// Levels 2 and 3 lose their expanded scenery first, so any attach would show. Removing the second
// recipe, level 3's, makes level 3 the failing one while level 2 still passes the check.
TEST(BuiltinSceneryAttach, ExpandedSceneryNeedsARecipe) {
  AssetStore store = load_assets(test::asset_kit().source(), nullptr).value();
  for (const std::uint8_t index : {2, 3}) {
    level_docs::LevelAssets bare = store.level(index)->get();
    bare.expanded_scenery.reset();
    store.replace_level(index, std::move(bare));
  }
  store.recipes.erase(store.recipes.begin() + 1);  // level 3's

  const auto attached = attach_expanded_scenery(store);
  ASSERT_FALSE(attached);
  EXPECT_EQ(attached.error(), "bundled expanded scenery: level 3 has no recipe");
  // Level 2 passed the check but stays bare, which proves the check pass ends before any write.
  EXPECT_FALSE(store.level(2)->get().expanded_scenery) << "nothing is attached";

  // With no recipes left, the first listed level, 2, is the one reported.
  store.recipes.clear();
  EXPECT_EQ(attach_expanded_scenery(store).error(), "bundled expanded scenery: level 2 has no recipe");
}

// Level 5's scenery is cleared so that the two cell values checked below can only come from the
// attach.
TEST(BuiltinSceneryAttach, LevelSceneryReplacesTheEntries) {
  AssetStore store = load_assets(test::asset_kit().source(), nullptr).value();
  level_docs::LevelAssets bare = store.level(5)->get();
  bare.scenery = {};
  store.replace_level(5, std::move(bare));
  ASSERT_TRUE(attach_level_scenery(store));
  EXPECT_EQ(store.level(5)->get().scenery.get(0, 23), 127);
  EXPECT_EQ(store.level(5)->get().scenery.get(190, 48), 29);
}

}  // namespace
}  // namespace orv2::asset_store
