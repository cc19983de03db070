#pragma once

// The level recipes built into the program, and their registration checks.

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/level_docs/level_recipe.hpp"

namespace orv2::level_docs {

// The built-in recipe texts in table order: level 2, then level 3.
std::span<const std::string_view> builtin_recipe_texts();

// Reads and registers recipe texts in order; the first failure is the result.
std::expected<std::vector<LevelRecipe>, std::string> parse_recipe_table(
    std::span<const std::string_view> texts);

// The built-in recipes, checked: parse_recipe_table of builtin_recipe_texts.
std::expected<std::vector<LevelRecipe>, std::string> parse_builtin_recipes();

}  // namespace orv2::level_docs
