#pragma once

// Recipes applied to loaded levels: the chosen recipe for a layout, and the new level it makes.
// The given level is never changed.

#include <expected>
#include <optional>
#include <span>
#include <string>

#include "core/level_docs/level_assets.hpp"
#include "core/level_docs/level_recipe.hpp"
#include "core/scenery/scenery_canvas.hpp"

namespace orv2::level_docs {

// A copy of `level` rebuilt by `recipe`: its manifest's start points, spawns and layout summary,
// its layout, screen tables (the old ones kept as pre-recipe tables) and scenery.
std::expected<LevelAssets, std::string> apply_level_recipe(const LevelAssets& level,
                                                           const LevelRecipe& recipe);

// The first recipe written for this level's exact layout, applied; none when no recipe lists it.
std::expected<std::optional<LevelAssets>, std::string> apply_matching_recipe(
    std::span<const LevelRecipe> recipes, const LevelAssets& level);

// The scenery carried along with the moves: a paint inside one or more move sources lands at
// each of its images, the others stay where they are.
scenery::SceneryCanvas relocate_scenery(const scenery::SceneryCanvas& scenery,
                                        std::span<const RegionMove> moves);

}  // namespace orv2::level_docs
