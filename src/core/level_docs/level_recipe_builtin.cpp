#include "core/level_docs/level_recipe_builtin.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace orv2::level_docs {
namespace {

// The layouts these recipes were written for are those the importer extracts from the accepted
// cartridge image. Their ids cannot be computed without the image, so each recipe lists a
// placeholder that is not 16 hexadecimal digits: no layout id ever equals it, the recipes register
// and never apply.

// Level 2 as 17 x 4 screens: the top band from column 64 drops one screen and shifts right two
// screens, the lower two bands shift right two screens.
constexpr std::string_view kLevel2Recipe = R"({
  "schema": "orv2-expanded-level/1",
  "level_id": 2,
  "sources": ["level-2-layout-id-unknown"],
  "world": [17, 4],
  "fill": 96,
  "moves": [
    {"from": [64, 0], "size": [176, 16], "to": [96, 16]},
    {"from": [96, 16], "size": [144, 32], "to": [128, 32]}
  ],
  "screens": [
    {"at": [5, 1], "scene": 0},
    {"at": [6, 1], "scene": 0}
  ],
  "open_camera": true
})";

// Level 3 keeps its size; its middle row of screens gets floor and side locks.
constexpr std::string_view kLevel3Recipe = R"({
  "schema": "orv2-expanded-level/1",
  "level_id": 3,
  "sources": ["level-3-layout-id-unknown"],
  "world": [16, 3],
  "fill": 96,
  "screens": [
    {"at": [13, 0], "locks": 5},
    {"at": [0, 1], "locks": 10},
    {"at": [1, 1], "locks": 8},
    {"at": [2, 1], "locks": 8},
    {"at": [3, 1], "locks": 8},
    {"at": [4, 1], "locks": 8},
    {"at": [5, 1], "locks": 8},
    {"at": [6, 1], "locks": 8},
    {"at": [7, 1], "locks": 8},
    {"at": [8, 1], "locks": 8},
    {"at": [9, 1], "locks": 8},
    {"at": [10, 1], "locks": 8},
    {"at": [11, 1], "locks": 8},
    {"at": [12, 1], "locks": 8},
    {"at": [13, 1], "locks": 9}
  ],
  "open_camera": true
})";

constexpr std::array<std::string_view, 2> kBuiltinRecipes{kLevel2Recipe, kLevel3Recipe};

constexpr unsigned kLevelLimit = 32;

}  // namespace

std::span<const std::string_view> builtin_recipe_texts() {
  return kBuiltinRecipes;
}

std::expected<std::vector<LevelRecipe>, std::string> parse_recipe_table(
    std::span<const std::string_view> texts) {
  std::vector<LevelRecipe> recipes;
  for (const auto text : texts) {
    auto recipe = read_level_recipe(text);
    if (!recipe) return std::unexpected(fmt::format("bundled recipe: {}", recipe.error().message));
    if (recipe->level_id >= kLevelLimit) {
      return std::unexpected(fmt::format("bundled recipe: level {} is outside 0..32", recipe->level_id));
    }
    if (recipe->sources.empty()) {
      return std::unexpected(fmt::format(
          "bundled recipe for level {}: it must list the layouts it was written for", recipe->level_id));
    }
    const bool claimed = std::any_of(recipes.begin(), recipes.end(), [&](const LevelRecipe& earlier) {
      return earlier.level_id == recipe->level_id &&
             std::any_of(earlier.sources.begin(), earlier.sources.end(), [&](const std::string& id) {
               return std::find(recipe->sources.begin(), recipe->sources.end(), id) != recipe->sources.end();
             });
    });
    if (claimed) {
      return std::unexpected(
          fmt::format("bundled recipe for level {}: two recipes claim one layout", recipe->level_id));
    }
    recipes.push_back(std::move(*recipe));
  }
  return recipes;
}

std::expected<std::vector<LevelRecipe>, std::string> parse_builtin_recipes() {
  return parse_recipe_table(builtin_recipe_texts());
}

}  // namespace orv2::level_docs
