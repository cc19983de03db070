/*
 * Loads levels by index into a table that keeps failures beside successes. Each index from first
 * up to end holds either the loaded level or its error's message text, so one bad level never
 * stops the rest. The pairs then go into a map keyed by index.
 */
#include "core/level_docs/level_table.hpp"

#include <algorithm>

namespace orv2::level_docs {

std::vector<std::pair<std::uint8_t, LevelEntry>> load_level_entries(const assets::AssetSource& source,
                                                                    std::uint8_t first, std::uint8_t end) {
  std::vector<std::pair<std::uint8_t, LevelEntry>> entries;
  // Reserves only for a non-empty range, since end - first is computed as an int and would be
  // negative otherwise.
  if (end > first) entries.reserve(end - first);
  for (unsigned index = first; index < end; ++index) {
    const auto i = static_cast<std::uint8_t>(index);
    auto level = LevelAssets::load(source, i);
    if (level) {
      // The variant alternative is chosen by index: 0 for the level, 1 for the message.
      entries.emplace_back(i, LevelEntry(std::in_place_index<0>, std::move(*level)));
    } else {
      entries.emplace_back(i, LevelEntry(std::in_place_index<1>, level.error().message()));
    }
  }
  return entries;
}

LevelTable load_level_table(const assets::AssetSource& source, std::uint8_t first, std::uint8_t end) {
  auto entries = load_level_entries(source, first, end);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  LevelTable table;
  for (auto& [index, entry] : entries) table.emplace(index, std::move(entry));
  return table;
}

}  // namespace orv2::level_docs
