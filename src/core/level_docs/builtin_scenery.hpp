#pragma once

// The scenery texts built into the program: decorative metatiles around six levels' layouts,
// shown by the wide views. Levels 1, 4, 5 and 29 carry theirs as level scenery; levels 2 and 3
// as the scenery of their expanded layouts.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/level_docs/level_table.hpp"
#include "core/scenery/scenery_canvas.hpp"

namespace orv2::level_docs {

// One entry of a built-in scenery table: a level index and its scenery document's text.
struct BuiltinScenery {
  std::uint8_t level = 0;  // level index
  std::string_view text;   // fills form, "orv2-scenery/2"
};

// The table names, as the messages write them.
inline constexpr std::string_view kBundledSceneryName = "bundled scenery";
inline constexpr std::string_view kBundledExpandedSceneryName = "bundled expanded scenery";

// Levels 1, 4, 5 and 29, in this order.
std::span<const BuiltinScenery> bundled_scenery();
// Levels 2 and 3, in this order.
std::span<const BuiltinScenery> bundled_expanded_scenery();

using LevelSceneryList = std::vector<std::pair<std::uint8_t, scenery::SceneryCanvas>>;

// The canvas of each entry whose level is loaded, in table order, its ids checked against the
// level's metatile count; entries of levels that failed to load are passed over silently.
std::expected<LevelSceneryList, std::string> build_level_scenery(const LevelTable& levels,
                                                                 std::span<const BuiltinScenery> table,
                                                                 std::string_view name);

}  // namespace orv2::level_docs
