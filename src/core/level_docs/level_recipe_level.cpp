/*
 * Builds the level a recipe describes and carries scenery along the recipe's region moves.
 * apply_matching_recipe picks the first recipe whose level id and source list fit the level's
 * layout id. apply_level_recipe packs the level into a RecipeInput, runs the recipe's apply, and
 * writes the result into a copy of the manifest, layout, screen tables and scenery.
 * relocate_scenery runs only when the level has no expanded scenery.
 */
#include "core/level_docs/level_recipe_level.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "core/scenery/tile_counts.hpp"

namespace orv2::level_docs {
namespace {

// Every unsigned 8-bit id passes when scenery is moved.
constexpr std::uint64_t kAnyMetatile = 256;

RecipeInput recipe_input(const LevelAssets& level) {
  RecipeInput input;
  input.cells = level.layout.cells();
  input.size = {level.layout.geometry().width, level.layout.geometry().height};
  if (level.edge_map) input.edge = *level.edge_map;
  if (level.scene_map) input.scene = *level.scene_map;
  input.spawns = level.manifest.spawns.records;
  const LevelHeader& header = level.manifest.header;
  input.start = {header.vello_spawn_y, header.vello_spawn_x, header.camera_start_y, header.camera_start_x};
  input.secret_start = level.manifest.secret_entry;
  return input;
}

// Inclusive on both axes: from (64, 0) with size (176, 16) covers x 64..239 and y 0..15. Widening
// before adding keeps the end from wrapping, and a zero size puts the end below the start, so
// nothing is inside.
bool source_contains(const RegionMove& move, std::int32_t x, std::int32_t y) {
  return x >= move.from[0] && x <= std::int32_t{move.from[0]} + move.size[0] - 1 && y >= move.from[1] &&
         y <= std::int32_t{move.from[1]} + move.size[1] - 1;
}

bool in_i16(std::int32_t v) {
  return v >= -32768 && v <= 32767;
}

}  // namespace

// Two passes onto an empty canvas. Paints whose only image is their own cell go first, then each
// moved paint goes to each of its images. A moved paint landing on a staying paint's cell
// therefore replaces it, and a moved paint's old cell stays empty.
scenery::SceneryCanvas relocate_scenery(const scenery::SceneryCanvas& scenery,
                                        std::span<const RegionMove> moves) {
  struct Image {
    std::int32_t x, y;
  };
  const auto paints = scenery.paints();
  std::vector<std::vector<Image>> images(paints.size());
  for (std::size_t i = 0; i < paints.size(); ++i) {
    const std::int32_t x = paints[i].x;
    const std::int32_t y = paints[i].y;
    for (const auto& move : moves) {
      if (source_contains(move, x, y)) {
        // The image keeps the paint's offset inside the source: (80, 5) under a move from (64, 0)
        // to (96, 16) lands at (112, 21).
        images[i].push_back({move.to[0] + x - move.from[0], move.to[1] + y - move.from[1]});
      }
    }
    if (images[i].empty()) images[i].push_back({x, y});
  }
  const auto stays = [&](std::size_t i) {
    return images[i].size() == 1 && images[i][0].x == paints[i].x && images[i][0].y == paints[i].y;
  };
  // A set with the limit of every byte value never fails.
  scenery::SceneryCanvas out;
  for (std::size_t i = 0; i < paints.size(); ++i) {
    if (stays(i)) (void)out.set(paints[i].x, paints[i].y, paints[i].metatile, kAnyMetatile);
  }
  for (std::size_t i = 0; i < paints.size(); ++i) {
    if (stays(i)) continue;
    for (const auto& image : images[i]) {
      // An image outside int16 is skipped with no fallback, so a paint whose every image is out of
      // range disappears.
      if (!in_i16(image.x) || !in_i16(image.y)) continue;
      (void)out.set(static_cast<std::int16_t>(image.x), static_cast<std::int16_t>(image.y),
                    paints[i].metatile, kAnyMetatile);
    }
  }
  return out;
}

std::expected<LevelAssets, std::string> apply_level_recipe(const LevelAssets& level,
                                                           const LevelRecipe& recipe) {
  // Ids print as two upper-case hex digits, giving "level 03 recipe applied to level 02".
  if (recipe.level_id != level.manifest.level_id) {
    return std::unexpected(
        fmt::format("level {:02X} recipe applied to level {:02X}", recipe.level_id, level.manifest.level_id));
  }
  auto expanded = recipe.apply(recipe_input(level));
  if (!expanded) return std::unexpected(std::move(expanded.error()));

  LevelAssets out = level;
  LevelManifest& manifest = out.manifest;
  manifest.header.vello_spawn_x = expanded->start.vello_x;
  manifest.header.vello_spawn_y = expanded->start.vello_y;
  manifest.header.camera_start_x = expanded->start.camera_x;
  manifest.header.camera_start_y = expanded->start.camera_y;
  manifest.secret_entry = expanded->secret_start;
  manifest.spawns.records = std::move(expanded->spawns);

  const auto& cells = expanded->layout.cells();
  const LayoutGeometry& geometry = expanded->layout.geometry();
  // Width and height are the geometry's counts times 16, and size is the cell count: 17 x 4 gives
  // 272 x 64 and 17408 cells.
  manifest.layout.width = static_cast<std::uint16_t>(geometry.width * 16u);
  manifest.layout.height = static_cast<std::uint16_t>(geometry.height * 16u);
  manifest.layout.size = static_cast<std::uint32_t>(cells.size());
  manifest.layout.distinct_metatile_ids = scenery::used_tile_set(cells);
  const auto common = scenery::most_common_tile(cells);
  manifest.layout.most_common = {common.id, common.count};

  out.layout = std::move(expanded->layout);
  out.pre_recipe_screen_tables = ScreenTables{level.edge_map, level.scene_map};
  out.edge_map = std::move(expanded->edge);
  out.scene_map = std::move(expanded->scene);
  // Expanded scenery is used as is and also stays in the copy, since out started as a full copy of
  // level.
  if (level.expanded_scenery) {
    out.scenery = *level.expanded_scenery;
  } else {
    out.scenery = relocate_scenery(level.scenery, recipe.moves);
  }
  return out;
}

// Layout ids compare byte for byte. No matching recipe is a success holding no level, and a failed
// application returns its error.
std::expected<std::optional<LevelAssets>, std::string> apply_matching_recipe(
    std::span<const LevelRecipe> recipes, const LevelAssets& level) {
  const std::string id = layout_id(level.layout.cells());
  const auto found = std::find_if(recipes.begin(), recipes.end(), [&](const LevelRecipe& recipe) {
    return recipe.level_id == level.manifest.level_id &&
           std::find(recipe.sources.begin(), recipe.sources.end(), id) != recipe.sources.end();
  });
  if (found == recipes.end()) return std::optional<LevelAssets>{};
  auto applied = apply_level_recipe(level, *found);
  if (!applied) return std::unexpected(std::move(applied.error()));
  return std::optional<LevelAssets>(std::move(*applied));
}

}  // namespace orv2::level_docs
