// AssetStore::load: every item of the asset folder in one fixed order. Required items end the
// load with their error; optional items leave their empty value and, most of them, a note.

#include <algorithm>

#include <fmt/format.h>

#include "core/level_docs/level_recipe_builtin.hpp"
#include "runtime/asset_store/asset_store.hpp"
#include "runtime/asset_store/builtin_scenery_attach.hpp"
#include "runtime/asset_store/fixed_scene_scenery.hpp"
#include "runtime/asset_store/optional_assets.hpp"
#include "runtime/asset_store/required_assets.hpp"

namespace orv2::asset_store {
namespace {

// Errors are built in the result itself: moving an AssetError temporary through
// std::unexpected trips a false uninitialised-use warning in MinGW's g++ 12.
using StoreResult = std::expected<AssetStore, assets::AssetError>;

template <class T>
std::expected<T, assets::AssetError> invalid_data(std::string text) {
  return std::expected<T, assets::AssetError>(std::unexpect, assets::IoError::invalid_data(std::move(text)));
}

std::expected<level_docs::HudStrip, assets::AssetError> load_hud(const assets::AssetSource& source) {
  auto text = source.read_to_string("hud.json");
  if (!text) return std::unexpected(assets::AssetError(std::move(text.error())));
  auto hud = level_docs::read_hud_strip(*text);
  if (!hud) return std::unexpected(assets::AssetError(std::move(hud.error())));
  return std::move(*hud);
}

std::expected<level_docs::ObjectTables, assets::AssetError> load_objects(const assets::AssetSource& source) {
  auto text = source.read_to_string("objects.json");
  if (!text) return std::unexpected(assets::AssetError(std::move(text.error())));
  auto tables = level_docs::read_object_tables(*text);
  if (!tables) return std::unexpected(assets::AssetError(std::move(tables.error())));
  return std::move(*tables);
}

// All five files are read before any size is judged.
std::expected<front_end::FrontEndAssets, assets::AssetError> load_front_end(
    const assets::AssetSource& source) {
  static constexpr std::array<std::string_view, 5> kFiles{
      "frontend/title_vram.bin", "frontend/title_tilemap.bin", "frontend/file_select_vram.bin",
      "frontend/file_select_tilemap.bin", "frontend/demo_tapes.bin"};
  std::array<assets::Bytes, 5> blocks;
  for (std::size_t i = 0; i < kFiles.size(); ++i) {
    auto bytes = source.read(kFiles[i]);
    if (!bytes) return std::unexpected(assets::AssetError(std::move(bytes.error())));
    blocks[i] = std::move(*bytes);
  }
  auto assets =
      front_end::FrontEndAssets::create(std::move(blocks[0]), std::move(blocks[1]), std::move(blocks[2]),
                                        std::move(blocks[3]), std::move(blocks[4]));
  if (!assets) return invalid_data<front_end::FrontEndAssets>(std::move(assets.error()));
  return std::move(*assets);
}

}  // namespace

std::expected<AssetStore, assets::AssetError> AssetStore::load(const assets::AssetSource& source,
                                                               const NoteSink& notes) {
  // The two items a game cannot run without.
  auto header = load_cartridge_header(source);
  if (!header) return StoreResult(std::unexpect, std::move(header.error()));
  auto music_bank = load_music_bank(source);
  if (!music_bank) return StoreResult(std::unexpect, std::move(music_bank.error()));

  // The overworld, castle and ending items, each with its own rule.
  auto map_nodes = load_map_nodes(source, notes);
  auto node_records = load_node_records(source, notes);
  auto walk_table = load_walk_table(source, notes);
  auto map_tilemaps = load_map_tilemaps(source, notes);
  auto overworld = load_overworld_manifest(source, notes);
  auto map_tiles = load_map_tiles(source, notes);
  auto castle_scripts = load_castle_scripts(source, notes);
  const auto metasprite_blob = castle_scripts.blob("sprite_metasprites");
  assets::Bytes metasprites =
      metasprite_blob ? assets::Bytes(metasprite_blob->begin(), metasprite_blob->end()) : assets::Bytes{};
  auto ending = load_ending(source);
  auto credits = load_any_bytes(source, "ending/credits.bin");
  auto zone_animations = load_any_bytes(source, "map/zone_animations.bin");
  auto bell_room_tiles = load_bell_room_tiles(source, notes);
  auto room_common_tiles = load_room_common_tiles(source);
  auto castle_reveal = load_castle_reveal(source);

  // The level items every level needs.
  auto hud = load_hud(source);
  if (!hud) return StoreResult(std::unexpect, std::move(hud.error()));
  auto tile_anim_rows = source.read("tileanim.bin");
  if (!tile_anim_rows) return StoreResult(std::unexpect, std::move(tile_anim_rows.error()));

  // Scene items that may be missing.
  auto scene_scripts = load_scene_scripts(source, notes);
  auto tilesets = load_scene_tilesets(source, notes);
  auto arena_layout = load_arena_layout(source, notes);

  auto objects = load_objects(source);
  if (!objects) return StoreResult(std::unexpect, std::move(objects.error()));
  auto front_end = load_front_end(source);
  if (!front_end) return StoreResult(std::unexpect, std::move(front_end.error()));

  // The levels: every index holds its level or its error, so the table never fails.
  auto levels = level_docs::load_level_table(source, 0, level_docs::kLevelCount);

  // What the program carries itself: the fixed scenes' scenery and the level recipes.
  auto scenery_registry = scenery::build_scenery_registry(builtin_fixed_scene_scenery());
  if (!scenery_registry) return invalid_data<AssetStore>(std::move(scenery_registry.error()));
  auto recipes = level_docs::parse_builtin_recipes();
  if (!recipes) return invalid_data<AssetStore>(std::move(recipes.error()));

  AssetStore store{
      .cartridge_header = *header,
      .music_bank = std::move(*music_bank),
      .map_nodes = std::move(map_nodes),
      .node_records = std::move(node_records),
      .walk_table = std::move(walk_table),
      .map_tilemaps = std::move(map_tilemaps),
      .overworld = std::move(overworld),
      .map_tiles = std::move(map_tiles),
      .castle_scripts = std::move(castle_scripts),
      .metasprites = std::move(metasprites),
      .ending = std::move(ending),
      .credits = std::move(credits),
      .zone_animations = std::move(zone_animations),
      .bell_room_tiles = std::move(bell_room_tiles),
      .room_common_tiles = std::move(room_common_tiles),
      .castle_reveal = std::move(castle_reveal),
      .hud = std::move(*hud),
      .tile_anim_rows = std::move(*tile_anim_rows),
      .scene_scripts = std::move(scene_scripts),
      .tilesets = std::move(tilesets),
      .arena_layout = std::move(arena_layout),
      .objects = std::move(*objects),
      .front_end = std::move(*front_end),
      .levels = std::move(levels),
      .scenery_registry = std::move(*scenery_registry),
      .recipes = std::move(*recipes),
  };

  // The levels' scenery, then the scenery of the levels the recipes expand.
  if (auto attached = attach_level_scenery(store); !attached) {
    return invalid_data<AssetStore>(std::move(attached.error()));
  }
  if (auto attached = attach_expanded_scenery(store); !attached) {
    return invalid_data<AssetStore>(std::move(attached.error()));
  }
  return store;
}

std::expected<AssetStore, assets::AssetError> load_assets(const assets::AssetSource& source,
                                                          const NoteSink& notes) {
  return AssetStore::load(source, notes);
}

}  // namespace orv2::asset_store
