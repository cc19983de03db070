#pragma once

// Everything the engine needs from one asset folder, loaded once and then only read. The fields
// are in the order in which the load fills them; optional items hold their empty value when
// their files were missing or unusable.

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/assets/asset_error.hpp"
#include "core/assets/asset_source.hpp"
#include "core/castle/castle_scripts.hpp"
#include "core/ending/ending_assets.hpp"
#include "core/front_end/front_end_assets.hpp"
#include "core/level_docs/hud_strip.hpp"
#include "core/level_docs/level_layout.hpp"
#include "core/level_docs/level_recipe.hpp"
#include "core/level_docs/level_table.hpp"
#include "core/level_docs/object_tables.hpp"
#include "core/map/map_blobs.hpp"
#include "core/map/overworld_manifest.hpp"
#include "core/scene/scene_script_table.hpp"
#include "core/scene/tileset.hpp"
#include "core/scenery/scene_scenery.hpp"
#include "runtime/asset_store/vivid_level_record.hpp"

namespace orv2::asset_store {

// Receives each "note: " line of the load, without its line break; the program writes them to
// standard output, one per line.
using NoteSink = std::function<void(std::string_view line)>;

inline constexpr std::size_t kCartridgeHeaderBytes = 24;  // console 0x0134..0x014B
inline constexpr std::size_t kMusicBankBytes = 16384;     // cartridge bank 4

// The level a play starts with: the stored level itself (valid while the store lives), or a copy
// changed for this play, which it owns.
class PlayLevel {
 public:
  static PlayLevel stored(const level_docs::LevelAssets& level) { return PlayLevel(&level); }
  static PlayLevel owned(level_docs::LevelAssets level) { return PlayLevel(std::move(level)); }

  const level_docs::LevelAssets& get() const {
    if (const auto* stored = std::get_if<const level_docs::LevelAssets*>(&value_)) return **stored;
    return std::get<level_docs::LevelAssets>(value_);
  }
  // Whether this is the stored level, not a copy.
  bool is_stored() const { return std::holds_alternative<const level_docs::LevelAssets*>(value_); }

 private:
  explicit PlayLevel(std::variant<const level_docs::LevelAssets*, level_docs::LevelAssets> value)
      : value_(std::move(value)) {}

  std::variant<const level_docs::LevelAssets*, level_docs::LevelAssets> value_;
};

struct AssetStore {
  std::array<std::uint8_t, kCartridgeHeaderBytes> cartridge_header{};  // console 0x0134..0x014B
  assets::Bytes music_bank;                        // 16384 bytes: the sound driver's music data
  map::MapNodes map_nodes;                         // may be empty
  map::NodeRecords node_records;                   // may be empty
  map::WalkTable walk_table;                       // may be empty
  map::MapTilemaps map_tilemaps;                   // may be empty
  map::OverworldManifest overworld;                // may be empty
  map::MapTiles map_tiles;                         // may be empty
  castle::CastleScripts castle_scripts;            // may be empty
  assets::Bytes metasprites;                       // castle blob "sprite_metasprites"; may be empty
  std::optional<ending::EndingAssets> ending;      // absent when missing or unusable
  assets::Bytes credits;                           // "ending/credits.bin"; may be empty
  assets::Bytes zone_animations;                   // "map/zone_animations.bin"; may be empty
  map::BellRoomTiles bell_room_tiles;              // may be empty
  map::RoomCommonTiles room_common_tiles;          // may be empty
  map::CastleRevealGraphics castle_reveal;         // may be empty
  level_docs::HudStrip hud;                        // the status bar
  assets::Bytes tile_anim_rows;                    // "tileanim.bin": 256-byte rows, any length
  scene::SceneScriptTable scene_scripts;           // may be empty
  scene::Tilesets tilesets;                        // may be empty
  std::optional<level_docs::LevelLayout> arena_layout;  // absent when missing or unusable
  level_docs::ObjectTables objects;                     // the object tables
  front_end::FrontEndAssets front_end;             // title, file select, demo tapes
  level_docs::LevelTable levels;                   // every index 0..31: a level or its error
  scenery::SceneryRegistry scenery_registry;       // the fixed scenes' scenery
  std::vector<level_docs::LevelRecipe> recipes;    // the built-in recipes, in table order

  // Loads every item in the fixed step order; the first failing required item is the error.
  // The notes of missing optional items go to `notes` as they are met.
  static std::expected<AssetStore, assets::AssetError> load(const assets::AssetSource& source,
                                                            const NoteSink& notes);

  // The stored level, or its error text, or "level {} is not loaded".
  std::expected<std::reference_wrapper<const level_docs::LevelAssets>, std::string> level(
      std::uint8_t index) const;

  // Stores `level` as the entry of `index`, dropping what was there. Only the load calls it.
  void replace_level(std::uint8_t index, level_docs::LevelAssets level);

  // The level to play: the stored one, or a copy carrying the colour edition's layout and spawn
  // positions (`vivid_levels`, indexed by level; empty when not in use) and, when `expanded`, the
  // matching built-in recipe. A recipe that fails is reported on `notes` and left out.
  std::expected<PlayLevel, std::string> level_for_play(std::span<const VividLevelRecord> vivid_levels,
                                                       bool expanded, std::uint8_t index,
                                                       const NoteSink& notes) const;
};

// AssetStore::load under the name the desktop uses.
std::expected<AssetStore, assets::AssetError> load_assets(const assets::AssetSource& source,
                                                          const NoteSink& notes);

}  // namespace orv2::asset_store
