/*
 * Loads each optional item of the asset folder so that a missing, unreadable or rejected item
 * leaves its type's empty value instead of an error. Most loaders print one note line through the
 * sink; the ending, loose byte, room common tile and castle reveal loaders stay silent. The map
 * binaries share load_blob, where a failed read and a rejected size give the same note. The scene
 * script table loads in two stages: transfer graphics attach only to a table that was read, and
 * missing transfers keep the table with a note.
 */
#include "runtime/asset_store/optional_assets.hpp"

#include <string>

#include <fmt/format.h>

namespace orv2::asset_store {
namespace {

// An empty sink is allowed and swallows the note; the level fixture passes nullptr.
void note(const NoteSink& notes, std::string_view line) {
  if (notes) notes(line);
}

// A blob of the "map" folder: read, then accepted by its type's exact-size rule.
template <class Blob>
Blob load_blob(const assets::AssetSource& source, std::string_view path, const NoteSink& notes,
               std::string_view line) {
  // A failed read and a from_bytes rejection both fall through to the same "missing" note.
  if (auto bytes = source.read(path)) {
    if (auto blob = Blob::from_bytes(*bytes)) return std::move(*blob);
  }
  note(notes, line);
  return Blob{};
}

// Any read failure, not only a missing file, gives empty bytes.
assets::Bytes bytes_or_empty(const assets::AssetSource& source, std::string_view path) {
  auto bytes = source.read(path);
  return bytes ? std::move(*bytes) : assets::Bytes{};
}

}  // namespace

map::MapNodes load_map_nodes(const assets::AssetSource& source, const NoteSink& notes) {
  return load_blob<map::MapNodes>(source, "map/nodes.bin", notes,
                                  "note: map node tables missing — the hand-off cannot mark progress");
}

map::NodeRecords load_node_records(const assets::AssetSource& source, const NoteSink& notes) {
  return load_blob<map::NodeRecords>(source, "map/node_records.bin", notes, "note: map node records missing");
}

map::WalkTable load_walk_table(const assets::AssetSource& source, const NoteSink& notes) {
  return load_blob<map::WalkTable>(source, "map/walk.bin", notes,
                                   "note: map walk table missing — overworld walk streams will be empty");
}

map::MapTilemaps load_map_tilemaps(const assets::AssetSource& source, const NoteSink& notes) {
  return load_blob<map::MapTilemaps>(source, "map/tilemaps.bin", notes, "note: map tilemaps missing");
}

map::OverworldManifest load_overworld_manifest(const assets::AssetSource& source, const NoteSink& notes) {
  // A parse failure is noted the same way as a missing file.
  if (auto text = source.read_to_string("map/route_patches.json")) {
    if (auto manifest = map::OverworldManifest::from_json(*text)) return std::move(*manifest);
  }
  note(notes, "note: map route_patches.json missing");
  return {};
}

map::MapTiles load_map_tiles(const assets::AssetSource& source, const NoteSink& notes) {
  return load_blob<map::MapTiles>(source, "map/tiles.bin", notes, "note: map tiles.bin missing");
}

castle::CastleScripts load_castle_scripts(const assets::AssetSource& source, const NoteSink& notes) {
  // Both files are read first, so one missing file or both give a single note.
  auto bytes = source.read("map/castle_scripts.bin");
  auto text = source.read_to_string("map/castle_scripts.json");
  if (!bytes || !text) {
    note(notes, "note: map castle_scripts missing");
    return {};
  }
  auto scripts = castle::CastleScripts::load(std::move(*bytes), *text);
  if (!scripts) {
    // Unlike the missing case, a rejected pair names the reason given by CastleScripts::load.
    note(notes, fmt::format("note: map castle_scripts: {}", scripts.error()));
    return {};
  }
  return std::move(*scripts);
}

std::optional<ending::EndingAssets> load_ending(const assets::AssetSource& source) {
  // Missing and unparsable scene files both give nullopt without a note.
  auto text = source.read_to_string("ending/scene.json");
  if (!text) return std::nullopt;
  auto ending = ending::load_ending_assets(*text);
  if (!ending) return std::nullopt;
  return std::move(*ending);
}

assets::Bytes load_any_bytes(const assets::AssetSource& source, std::string_view path) {
  return bytes_or_empty(source, path);
}

map::BellRoomTiles load_bell_room_tiles(const assets::AssetSource& source, const NoteSink& notes) {
  return load_blob<map::BellRoomTiles>(source, "map/bell_room_tiles.bin", notes,
                                       "note: map bell_room_tiles.bin missing");
}

map::RoomCommonTiles load_room_common_tiles(const assets::AssetSource& source) {
  // A missing file reaches from_bytes as empty bytes, and the default value is used whenever
  // from_bytes rejects them.
  const assets::Bytes bytes = bytes_or_empty(source, "map/room_common_tiles.bin");
  auto tiles = map::RoomCommonTiles::from_bytes(bytes);
  return tiles ? std::move(*tiles) : map::RoomCommonTiles{};
}

map::CastleRevealGraphics load_castle_reveal(const assets::AssetSource& source) {
  const assets::Bytes tiles = bytes_or_empty(source, "map/castle_reveal_tiles.bin");
  const assets::Bytes tilemap = bytes_or_empty(source, "map/castle_reveal_tilemap.bin");
  // The two files are judged together; if either is rejected, both are dropped.
  auto graphics = map::CastleRevealGraphics::from_bytes(tiles, tilemap);
  return graphics ? std::move(*graphics) : map::CastleRevealGraphics{};
}

scene::SceneScriptTable load_scene_scripts(const assets::AssetSource& source, const NoteSink& notes) {
  std::optional<scene::SceneScriptTable> table;
  if (auto bytes = source.read("scenes/script_table.bin"))
    table = scene::SceneScriptTable::from_bytes(*bytes);
  // Without a table the transfer file is never read, so there is a single note.
  if (!table) {
    note(notes, "note: scene script table missing — no scene script can run");
    return {};
  }
  auto text = source.read_to_string("scenes/transfers.json");
  if (!text) {
    note(notes, fmt::format("note: scene transfer graphics missing — {}", text.error().message));
    // The table is still usable for scripts; only its transfer graphics are absent.
    return std::move(*table);
  }
  auto transfers = scene::parse_scene_transfers(*text);
  if (!transfers) {
    note(notes, fmt::format("note: scene transfer graphics missing — {}", transfers.error()));
    return std::move(*table);
  }
  // Transfers attach only after they parse, so a table never holds a partial set.
  table->set_transfers(std::move(*transfers));
  return std::move(*table);
}

scene::Tilesets load_scene_tilesets(const assets::AssetSource& source, const NoteSink& notes) {
  if (auto text = source.read_to_string("scenes/tilesets.json")) {
    if (auto tilesets = scene::parse_tilesets(*text)) return std::move(*tilesets);
  }
  note(notes, "note: tileset table missing — a scene's $6x swap cannot run");
  return {};
}

std::optional<level_docs::LevelLayout> load_arena_layout(const assets::AssetSource& source,
                                                         const NoteSink& notes) {
  auto bytes = source.read("scenes/arena_layout.bin");
  if (!bytes) {
    note(notes, "note: scenes/arena_layout.bin missing — a $6x swap cannot reload the arena room");
    return std::nullopt;
  }
  auto layout = level_docs::LevelLayout::from_bytes(*bytes);
  // A present but rejected layout gets its own note carrying the reason, separate from the missing
  // case.
  if (!layout) {
    note(notes, fmt::format("note: scenes/arena_layout.bin unusable — {}", layout.error()));
    return std::nullopt;
  }
  return std::move(*layout);
}

}  // namespace orv2::asset_store
