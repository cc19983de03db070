#pragma once

// The JSON documents the importer writes: where each goes in the output folder and how its text
// ends. Level manifests, "levels/levelNN.manifest.json", end with a line feed.

#include <string_view>

#include "extract/output_files.hpp"

namespace orv2::extract {

struct DocumentFile {
  std::string_view path;  // relative to the output folder
  DocumentEnd end;        // what follows the closing bracket
};

inline constexpr DocumentFile kLevelsIndexDocument{"levels/index.json", DocumentEnd::LineFeed};
inline constexpr DocumentFile kHudDocument{"hud.json", DocumentEnd::LineFeed};
inline constexpr DocumentFile kObjectsDocument{"objects.json", DocumentEnd::LineFeed};
inline constexpr DocumentFile kTilesetsDocument{"scenes/tilesets.json", DocumentEnd::Bracket};
inline constexpr DocumentFile kSceneTransfersDocument{"scenes/transfers.json", DocumentEnd::Bracket};
inline constexpr DocumentFile kBossSpawnsDocument{"scenes/boss_spawns.json", DocumentEnd::Bracket};
inline constexpr DocumentFile kRoutePatchesDocument{"map/route_patches.json", DocumentEnd::LineFeed};
inline constexpr DocumentFile kCastleScriptsDocument{"map/castle_scripts.json", DocumentEnd::LineFeed};
inline constexpr DocumentFile kEndingSceneDocument{"ending/scene.json", DocumentEnd::LineFeed};
inline constexpr DocumentFile kInstallManifestDocument{"manifest.json", DocumentEnd::Bracket};
inline constexpr DocumentEnd kLevelManifestEnd = DocumentEnd::LineFeed;

// Writes `document` to its place in `output_folder` (write_json_pretty).
std::expected<void, std::string> write_document(const std::filesystem::path& output_folder,
                                                const DocumentFile& file, const json::Value& document);

}  // namespace orv2::extract
