#pragma once

// The optional items of the asset folder: the overworld, castle, ending and scene data. Each
// gives its loaded value or its empty value, never an error; a missing or rejected item sends
// its "note: " line (most of them have one) to the sink.

#include <optional>

#include "core/assets/asset_source.hpp"
#include "core/castle/castle_scripts.hpp"
#include "core/ending/ending_assets.hpp"
#include "core/level_docs/level_layout.hpp"
#include "core/map/map_blobs.hpp"
#include "core/map/overworld_manifest.hpp"
#include "core/scene/scene_script_table.hpp"
#include "core/scene/tileset.hpp"
#include "runtime/asset_store/asset_store.hpp"

namespace orv2::asset_store {

map::MapNodes load_map_nodes(const assets::AssetSource& source, const NoteSink& notes);
map::NodeRecords load_node_records(const assets::AssetSource& source, const NoteSink& notes);
map::WalkTable load_walk_table(const assets::AssetSource& source, const NoteSink& notes);
map::MapTilemaps load_map_tilemaps(const assets::AssetSource& source, const NoteSink& notes);
map::OverworldManifest load_overworld_manifest(const assets::AssetSource& source, const NoteSink& notes);
map::MapTiles load_map_tiles(const assets::AssetSource& source, const NoteSink& notes);
// Both files are read before the pair is judged.
castle::CastleScripts load_castle_scripts(const assets::AssetSource& source, const NoteSink& notes);
// Silent: absent when missing or unusable.
std::optional<ending::EndingAssets> load_ending(const assets::AssetSource& source);
// Silent: any bytes, or none when the file can't be read.
assets::Bytes load_any_bytes(const assets::AssetSource& source, std::string_view path);
map::BellRoomTiles load_bell_room_tiles(const assets::AssetSource& source, const NoteSink& notes);
// Silent.
map::RoomCommonTiles load_room_common_tiles(const assets::AssetSource& source);
// Silent; both files are read, then kept or emptied together.
map::CastleRevealGraphics load_castle_reveal(const assets::AssetSource& source);
// The table, with its transfer blocks when "scenes/transfers.json" reads and checks.
scene::SceneScriptTable load_scene_scripts(const assets::AssetSource& source, const NoteSink& notes);
scene::Tilesets load_scene_tilesets(const assets::AssetSource& source, const NoteSink& notes);
std::optional<level_docs::LevelLayout> load_arena_layout(const assets::AssetSource& source,
                                                         const NoteSink& notes);

}  // namespace orv2::asset_store
