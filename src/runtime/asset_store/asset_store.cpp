/*
 * Looks up loaded levels and builds the level a play starts with. An absent index and a level
 * whose load failed are reported apart. level_for_play copies the stored level only when the
 * colour edition's data or a recipe changes it; otherwise it hands back a reference that lives as
 * long as the store.
 */
#include "runtime/asset_store/asset_store.hpp"

#include <fmt/format.h>

#include "core/level_docs/level_recipe_level.hpp"

namespace orv2::asset_store {

std::expected<std::reference_wrapper<const level_docs::LevelAssets>, std::string> AssetStore::level(
    std::uint8_t index) const {
  const auto found = levels.find(index);
  // For example, index 40 when the table holds nothing there gives "level 40 is not loaded".
  if (found == levels.end()) return std::unexpected(fmt::format("level {} is not loaded", index));
  // An entry holding a string is the error text recorded when that level failed to load.
  if (const auto* error = std::get_if<std::string>(&found->second)) return std::unexpected(*error);
  return std::cref(std::get<level_docs::LevelAssets>(found->second));
}

void AssetStore::replace_level(std::uint8_t index, level_docs::LevelAssets level) {
  levels.insert_or_assign(index, level_docs::LevelEntry(std::in_place_index<0>, std::move(level)));
}

std::expected<PlayLevel, std::string> AssetStore::level_for_play(
    std::span<const VividLevelRecord> vivid_levels, bool expanded, std::uint8_t index,
    const NoteSink& notes) const {
  auto stored = level(index);
  if (!stored) return std::unexpected(std::move(stored.error()));

  // Stays empty unless an edit is made, so an unchanged level is never copied.
  std::optional<level_docs::LevelAssets> changed;
  // An empty span skips this step for every index.
  if (index < vivid_levels.size()) {
    const VividLevelRecord& record = vivid_levels[index];
    changed = stored->get();
    auto layout = level_docs::LevelLayout::from_bytes(record.layout);
    if (!layout) return std::unexpected(std::move(layout.error()));
    changed->layout = std::move(*layout);
    auto& records = changed->manifest.spawns.records;
    // The objects must match in count and, one by one, in anim_index before any position is
    // copied. For example, three stored records against two Vivid spawns fail, and index 10 is
    // shown as "0A".
    bool same_objects = records.size() == record.spawns.size();
    for (std::size_t i = 0; same_objects && i < records.size(); ++i) {
      same_objects = records[i].anim_index == record.spawns[i].anim_index;
    }
    if (!same_objects)
      return std::unexpected(fmt::format("Vivid level {:02X} spawns do not match its objects", index));
    // Only the position, raw and mode_flag fields are taken; each record keeps its other fields.
    for (std::size_t i = 0; i < records.size(); ++i) {
      records[i].x = record.spawns[i].x;
      records[i].y = record.spawns[i].y;
      records[i].raw = record.spawns[i].raw;
      records[i].mode_flag = record.spawns[i].mode_flag;
    }
  }

  if (expanded) {
    // The recipe works on the Vivid copy when there is one, so both edits combine.
    const level_docs::LevelAssets& current = changed ? *changed : stored->get();
    auto applied = level_docs::apply_matching_recipe(recipes, current);
    if (!applied) {
      // A failing recipe costs only a note; the play goes on with the unchanged layout.
      if (notes) notes(fmt::format("note: {}; the original layout loads instead", applied.error()));
    } else if (*applied) {
      changed = std::move(**applied);
    }
  }

  if (changed) return PlayLevel::owned(std::move(*changed));
  return PlayLevel::stored(stored->get());
}

}  // namespace orv2::asset_store
