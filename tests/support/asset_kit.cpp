/*
 * Builds the synthetic asset kit as a map from folder path to bytes, and implements its edits and
 * outputs. asset_kit fills every required and optional file plus 32 level file sets from the kit
 * builders. leave_out and break_file change the map in place and return the kit for chaining.
 * source and write_to hand the map to a memory source or a folder. The two path tables back
 * optional_kit_paths, required_kit_paths and leave_out_optional.
 */
#include "tests/support/asset_kit.hpp"

#include <array>

#include "core/json/document.hpp"
#include "core/level_docs/hud_strip.hpp"
#include "core/level_docs/level_layout.hpp"
#include "core/level_docs/object_tables.hpp"
#include "platform/utf8_path.hpp"
#include "tests/support/kit_ending.hpp"
#include "tests/support/kit_front_end.hpp"
#include "tests/support/kit_levels.hpp"
#include "tests/support/kit_objects.hpp"
#include "tests/support/kit_tiles.hpp"
#include "tests/support/kit_world.hpp"
#include "tests/support/level_docs.hpp"
#include "tests/support/music_bank.hpp"
#include "tests/support/script_blob.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/world_docs.hpp"

namespace orv2::test {
namespace {

// The 19 files leave_out_optional removes; optional_kit_paths exposes the same order.
constexpr std::array<std::string_view, 19> kOptionalPaths{
    "map/nodes.bin",
    "map/node_records.bin",
    "map/walk.bin",
    "map/tilemaps.bin",
    "map/route_patches.json",
    "map/tiles.bin",
    "map/castle_scripts.bin",
    "map/castle_scripts.json",
    "ending/scene.json",
    "ending/credits.bin",
    "map/zone_animations.bin",
    "map/bell_room_tiles.bin",
    "map/room_common_tiles.bin",
    "map/castle_reveal_tiles.bin",
    "map/castle_reveal_tilemap.bin",
    "scenes/script_table.bin",
    "scenes/transfers.json",
    "scenes/tilesets.json",
    "scenes/arena_layout.bin",
};

constexpr std::array<std::string_view, 10> kRequiredPaths{
    "cartridge_header.bin",
    "audio/music_bank04.bin",
    "hud.json",
    "tileanim.bin",
    "objects.json",
    "frontend/title_vram.bin",
    "frontend/title_tilemap.bin",
    "frontend/file_select_vram.bin",
    "frontend/file_select_tilemap.bin",
    "frontend/demo_tapes.bin",
};

// Copies the characters byte for byte, with no terminator.
assets::Bytes text_bytes(std::string_view text) {
  return assets::Bytes(text.begin(), text.end());
}

// The serialised JSON text of the tree, as bytes.
assets::Bytes document_bytes(const json::Value& tree) {
  return text_bytes(json::write_document(tree));
}

// Script 2, which every screen of the kit's levels selects: a $B3 transfer of the 1024 bytes of
// bank 11 at 0x4000 to 0x8B00, a swap to tileset 2, the end.
assets::Bytes kit_script_blob() {
  return ScriptBlob().script(2, 0x4160, {0xB3, 0x0B, 0x00, 0x40, 0x62, 0xFF}).bytes();
}

}  // namespace

// A path not in the kit leaves it unchanged.
AssetKit& AssetKit::leave_out(std::string_view path) {
  if (const auto found = files.find(path); found != files.end()) files.erase(found);
  return *this;
}

// A JSON file keeps its first half: 100 bytes become 50, and 1 byte becomes 0. An empty blob grows
// to one zero byte, and any other blob loses its last byte. A path not in the kit is left alone.
AssetKit& AssetKit::break_file(std::string_view path) {
  const auto found = files.find(path);
  if (found == files.end()) return *this;
  assets::Bytes& bytes = found->second;
  if (path.ends_with(".json")) {
    bytes.resize(bytes.size() / 2);
  } else if (bytes.empty()) {
    bytes.push_back(0);
  } else {
    bytes.pop_back();
  }
  return *this;
}

// Paths already left out are skipped by leave_out, so calling this twice is harmless.
AssetKit& AssetKit::leave_out_optional() {
  for (const auto path : kOptionalPaths) leave_out(path);
  return *this;
}

// Copies each file's bytes into the source, so later edits to the kit do not reach it.
MemorySource AssetKit::source() const {
  MemorySource source;
  for (const auto& [path, bytes] : files) source.put(path, assets::Bytes(bytes));
  return source;
}

// Writes in the map's sorted path order and stops at the first failed write; files written before
// it stay on disk.
bool AssetKit::write_to(const std::filesystem::path& folder) const {
  for (const auto& [path, bytes] : files) {
    if (!write_bytes(folder / platform::path_from_utf8(path), bytes)) return false;
  }
  return true;
}

AssetKit asset_kit() {
  AssetKit kit;
  auto& f = kit.files;
  // A title other than the built-in default's, so that a test can tell which header loaded.
  f["cartridge_header.bin"] = {'K', 'I', 'T', 'H', 'E', 'A', 'D', 'E',  'R',  '2',  0,    0,
                               0,   0,   0,   0,   0,   0,   0,   0x03, 0x04, 0x02, 0x01, 0x01};
  const MusicBankBuilder music;
  f["audio/music_bank04.bin"] = assets::Bytes(music.bytes().begin(), music.bytes().end());

  // The overworld and the castle.
  for (auto& [path, bytes] : kit_world_files()) f[path] = std::move(bytes);
  f["ending/scene.json"] = document_bytes(kit_ending_scene_tree());
  f["ending/credits.bin"] = kit_ending_credits();
  f["map/zone_animations.bin"] = pattern_bytes(48, 26);
  f["map/bell_room_tiles.bin"] = pattern_bytes(4096, 27);
  f["map/room_common_tiles.bin"] = kit_player_tiles();

  f["hud.json"] = text_bytes(level_docs::write_hud_strip(kit_hud_strip()));
  f["tileanim.bin"] = kit_tile_animation();
  f["scenes/script_table.bin"] = kit_script_blob();
  f["scenes/transfers.json"] = document_bytes(scene_transfers_tree());
  f["scenes/tilesets.json"] = document_bytes(tilesets_tree());
  f["scenes/arena_layout.bin"] = layout_bytes(0x30);
  f["objects.json"] = text_bytes(level_docs::write_object_tables(kit_object_tables()));

  KitScreen title = kit_title_screen();
  f["frontend/title_vram.bin"] = std::move(title.vram);
  f["frontend/title_tilemap.bin"] = std::move(title.tilemap);
  KitScreen file_select = kit_file_select_screen();
  f["frontend/file_select_vram.bin"] = std::move(file_select.vram);
  f["frontend/file_select_tilemap.bin"] = std::move(file_select.tilemap);
  f["frontend/demo_tapes.bin"] = kit_demo_tapes();

  // Level sets 0 to 31; a path two sets share keeps the later set's bytes.
  for (std::uint8_t index = 0; index < 32; ++index) {
    for (auto& [path, bytes] : kit_level_files(index)) f[path] = std::move(bytes);
  }
  return kit;
}

// The span views a constexpr array with static storage, so it stays valid for the whole run.
std::span<const std::string_view> optional_kit_paths() {
  return kOptionalPaths;
}
std::span<const std::string_view> required_kit_paths() {
  return kRequiredPaths;
}

bool write_asset_kit(const std::filesystem::path& folder) {
  return asset_kit().write_to(folder);
}

}  // namespace orv2::test
