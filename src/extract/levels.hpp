#pragma once

// The 32 levels of the level and scene step: per level the decoded layout, the screen-edge and
// scene maps, the background and object tile blocks, and the manifest, in "levels".

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/level_docs/level_manifest.hpp"
#include "core/level_docs/object_tables.hpp"
#include "extract/levels_index.hpp"

namespace orv2::extract {

// What the earlier parts of the step read for the levels.
struct LevelInputs {
  std::span<const std::uint8_t> image;
  std::span<const std::uint8_t> secret_entries;    // 32 x 8 bytes
  std::span<const std::uint8_t> tile_anim_config;  // 32 bytes
  const level_docs::ObjectTables& objects;         // sprite and extent lookups
  std::span<const std::uint8_t> arena_layout;      // the decoded arena layout
};

// One level's files, and its row of the levels index.
struct ExtractedLevel {
  level_docs::LevelManifest manifest;
  LevelIndexEntry index_entry;
};

// Reads level `level` (0..31) and writes its five files into `levels_folder`. Write failures
// give "{path}: {text}".
std::expected<ExtractedLevel, std::string> extract_level(const LevelInputs& inputs, std::uint8_t level,
                                                         const std::filesystem::path& levels_folder);

}  // namespace orv2::extract
