/*
 * Attaches bundled scenery to the store's levels. Each function asks build_level_scenery for a
 * list of (level index, canvas) pairs. Because level() returns a const reference, each listed
 * level is copied, given the canvas and written back with replace_level. The expanded variant
 * checks every listed level for a recipe before it changes anything.
 */
#include "runtime/asset_store/builtin_scenery_attach.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "core/level_docs/builtin_scenery.hpp"

namespace orv2::asset_store {

std::expected<void, std::string> attach_level_scenery(AssetStore& store) {
  auto list = level_docs::build_level_scenery(store.levels, level_docs::bundled_scenery(),
                                              level_docs::kBundledSceneryName);
  // When building fails, no level has been touched.
  if (!list) return std::unexpected(std::move(list.error()));
  for (auto& [index, canvas] : *list) {
    level_docs::LevelAssets changed = store.level(index)->get();
    changed.scenery = std::move(canvas);
    store.replace_level(index, std::move(changed));
  }
  return {};
}

std::expected<void, std::string> attach_expanded_scenery(AssetStore& store) {
  auto list = level_docs::build_level_scenery(store.levels, level_docs::bundled_expanded_scenery(),
                                              level_docs::kBundledExpandedSceneryName);
  if (!list) return std::unexpected(std::move(list.error()));
  // This check pass runs to completion before the write pass. A missing recipe therefore leaves
  // every level as it was, not half attached.
  for (const auto& [index, canvas] : *list) {
    const bool has_recipe =
        std::any_of(store.recipes.begin(), store.recipes.end(),
                    [&](const level_docs::LevelRecipe& recipe) { return recipe.level_id == index; });
    if (!has_recipe) {
      return std::unexpected(
          fmt::format("{}: level {} has no recipe", level_docs::kBundledExpandedSceneryName, index));
    }
  }
  // Reached only when every listed level has a recipe.
  for (auto& [index, canvas] : *list) {
    level_docs::LevelAssets changed = store.level(index)->get();
    changed.expanded_scenery = std::move(canvas);
    store.replace_level(index, std::move(changed));
  }
  return {};
}

}  // namespace orv2::asset_store
