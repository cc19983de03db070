#pragma once

// The 32 levels of the asset folder: each index holds its loaded level or the error text of a
// level whose files failed to load. A level's error never fails the table.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/assets/asset_source.hpp"
#include "core/level_docs/level_assets.hpp"

namespace orv2::level_docs {

inline constexpr std::uint8_t kLevelCount = 32;

// The loaded level, or the message of the error that stopped its load.
using LevelEntry = std::variant<LevelAssets, std::string>;
using LevelTable = std::map<std::uint8_t, LevelEntry>;

// Each index from `first` up to, not including, `end`, ascending.
std::vector<std::pair<std::uint8_t, LevelEntry>> load_level_entries(const assets::AssetSource& source,
                                                                    std::uint8_t first, std::uint8_t end);

// The table for the indices from `first` up to `end`; the asset load passes 0 and 32.
LevelTable load_level_table(const assets::AssetSource& source, std::uint8_t first, std::uint8_t end);

}  // namespace orv2::level_docs
