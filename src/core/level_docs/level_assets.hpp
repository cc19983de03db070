#pragma once

// One level's file set from the asset folder's "levels" folder, NN being the index plus one:
// "levelNN.manifest.json", the layout file the manifest names, "levelNN.bgblock.bin",
// "levelNN.objblock.bin" and the optional "levelNN.edge.bin" and "levelNN.scene.bin".

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "core/assets/asset_error.hpp"
#include "core/assets/asset_source.hpp"
#include "core/level_docs/level_layout.hpp"
#include "core/level_docs/level_manifest.hpp"
#include "core/scenery/scenery_canvas.hpp"

namespace orv2::level_docs {

inline constexpr std::size_t kScreenTableBytes = 48;  // one byte per screen of 16 x 3

// The screen edge map and scene map as they were before a recipe changed them.
struct ScreenTables {
  std::optional<assets::Bytes> edge_map;   // the level's screen edge map, when it had one
  std::optional<assets::Bytes> scene_map;  // the level's scene map, when it had one

  bool operator==(const ScreenTables&) const = default;
};

struct LevelAssets {
  LevelManifest manifest;                  // the level's manifest
  LevelLayout layout;                      // from the file the manifest's layout record names
  assets::Bytes bgblock;                   // background tiles, console 0x8800-0x97FF (4096 bytes as imported)
  assets::Bytes objblock;                  // object tiles, console 0x8000-0x8FFF (4096 bytes as imported)
  std::optional<assets::Bytes> edge_map;   // screen edge map, one byte per screen (48 when loaded)
  std::optional<assets::Bytes> scene_map;  // scene map, one byte per screen (48 when loaded)
  // Attached by the built-in expanded-level scenery; absent after loading.
  std::optional<scenery::SceneryCanvas> expanded_scenery;
  // Set on a level built by a recipe; absent after loading.
  std::optional<ScreenTables> pre_recipe_screen_tables;
  scenery::SceneryCanvas scenery;  // decorative scenery; empty after loading

  bool operator==(const LevelAssets&) const = default;

  // Reads level `index`'s file set; the first failing step gives the error.
  static std::expected<LevelAssets, assets::AssetError> load(const assets::AssetSource& source,
                                                             std::uint8_t index);
};

// "levels/level" NN followed by `ending` (".manifest.json", ".bgblock.bin", ...).
std::string level_file_path(std::uint8_t index, std::string_view ending);

}  // namespace orv2::level_docs
