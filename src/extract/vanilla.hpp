#pragma once

// The level and scene step: the scene script table and transfers, the scene tile sets, the arena
// layout, the boss spawns, the overworld's node, walk and node-record tables, "objects.json",
// "tileanim.bin", "hud.json", the 32 levels and, last, "levels/index.json". Write failures give
// "{path}: {text}".

#include <cstdint>
#include <expected>
#include <span>

#include "core/level_docs/hud_strip.hpp"
#include "extract/import_run.hpp"
#include "extract/levels_index.hpp"

namespace orv2::extract {

// The status bar around its 20 template tiles: window at x 7, y 136, the ten digit columns.
level_docs::HudStrip build_hud_strip(std::span<const std::uint8_t> template_tiles);

// The index document from the 32 level rows, the per-map usage lists and the tileset pairs.
LevelsIndex build_levels_index(std::vector<LevelIndexEntry> levels, const TilesetMapUsage& usage,
                               std::span<const TilesetMapPair> pairs);

std::expected<void, ImportError> extract_vanilla_assets(const ImportContext& context);

}  // namespace orv2::extract
