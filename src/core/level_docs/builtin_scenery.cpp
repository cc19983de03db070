/*
 * Turns a table of built-in scenery texts into canvases for the loaded levels. The table is
 * checked in order: each entry's level index must be in range and appear only once. Entries whose
 * level is absent or failed to load are skipped before parsing. Each remaining text is parsed and
 * its paints rebuilt against that level's metatile count. The first failure returns one message
 * naming the table and level.
 */
#include "core/level_docs/builtin_scenery.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "core/scenery/parse_scenery.hpp"

namespace orv2::level_docs {

std::expected<LevelSceneryList, std::string> build_level_scenery(const LevelTable& levels,
                                                                 std::span<const BuiltinScenery> table,
                                                                 std::string_view name) {
  LevelSceneryList out;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const BuiltinScenery& entry = table[i];
    if (entry.level >= kLevelCount) {
      return std::unexpected(fmt::format("{}: level {} is outside 0..32", name, entry.level));
    }
    // The duplicate test runs before the level lookup, so a repeated index fails even for a level
    // that is not loaded.
    const auto earlier = table.first(i);
    if (std::any_of(earlier.begin(), earlier.end(),
                    [&](const BuiltinScenery& e) { return e.level == entry.level; })) {
      return std::unexpected(fmt::format("{}: level {} is registered twice", name, entry.level));
    }
    const auto found = levels.find(entry.level);
    if (found == levels.end()) continue;
    const auto* level = std::get_if<LevelAssets>(&found->second);
    // Skipping here, before parse_scenery runs, means a bad text for an unloaded level is never
    // read.
    if (level == nullptr) continue;
    auto canvas = scenery::parse_scenery(entry.text);
    if (!canvas)
      return std::unexpected(fmt::format("{} for level {}: {}", name, entry.level, canvas.error()));
    // Every id must name one of this level's metatiles.
    const auto paints = canvas->paints();
    // Rebuilding the canvas from its paints is what checks every id against the metatile count.
    auto checked = scenery::SceneryCanvas::from_paints(paints, level->manifest.metatiles.metatiles.size());
    if (!checked)
      return std::unexpected(fmt::format("{} for level {}: {}", name, entry.level, checked.error()));
    out.emplace_back(entry.level, std::move(*checked));
  }
  return out;
}

}  // namespace orv2::level_docs
