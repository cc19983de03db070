#pragma once

// The optional items of the asset folder: the overworld, castle, ending and scene data. Each
// gives its loaded value or its empty value, never an error; a missing or rejected item sends
// its "note: " line (most of them have one) to the sink.

#include <optional>

#include "core/assets/asset_source.hpp"
#include "core/castle/castle_scripts.hpp"
#include "core/ending/ending_assets.hpp"
#include "core/level/level_layout.hpp"
#include "core/map/map_blobs.hpp"
#include "core/map/overworld_manifest.hpp"
#include "core/scene_script_table.hpp"
#include "core/tileset.hpp"
#include "runtime/asset_store/asset_store.hpp"

namespace orv2::asset_store {

map::MapNodes load_map_nodes(const AssetSource& source, const NoteSink& notes);
map::NodeRecords load_node_records(const AssetSource& source, const NoteSink& notes);
map::WalkTable load_walk_table(const AssetSource& source, const NoteSink& notes);
map::MapTilemaps load_map_tilemaps(const AssetSource& source, const NoteSink& notes);
map::OverworldManifest load_overworld_manifest(const AssetSource& source, const NoteSink& notes);
map::MapTiles load_map_tiles(const AssetSource& source, const NoteSink& notes);
// Both files are read before the pair is judged.
castle::CastleScripts load_castle_scripts(const AssetSource& source, const NoteSink& notes);
// Silent: absent when missing or unusable.
std::optional<ending::EndingAssets> load_ending(const AssetSource& source);
// Silent: any bytes, or none when the file can't be read.
Bytes load_any_bytes(const AssetSource& source, std::string_view path);
map::BellRoomTiles load_bell_room_tiles(const AssetSource& source, const NoteSink& notes);
// Silent.
map::RoomCommonTiles load_room_common_tiles(const AssetSource& source);
// Silent; both files are read, then kept or emptied together.
map::CastleRevealGraphics load_castle_reveal(const AssetSource& source);
// The table, with its transfer blocks when "scenes/transfers.json" reads and checks.
SceneScriptTable load_scene_scripts(const AssetSource& source, const NoteSink& notes);
Tilesets load_scene_tilesets(const AssetSource& source, const NoteSink& notes);
std::optional<level::LevelLayout> load_arena_layout(const AssetSource& source, const NoteSink& notes);

}  // namespace orv2::asset_store
