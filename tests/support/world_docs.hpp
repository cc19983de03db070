#pragma once

// Small valid documents and blobs of the overworld, the scenes, the castle, the ending and the
// front end. Documents come as trees so that a test can change one field and write the text.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/assets/asset_source.hpp"
#include "core/json/document.hpp"

namespace orv2::test {

// n bytes where byte i is (seed + 7i) mod 256, so a copy taken from the wrong place shows.
assets::Bytes pattern_bytes(std::size_t n, std::uint8_t seed = 0);

// A JSON array of decimal byte values.
json::Value byte_list(std::span<const std::uint8_t> bytes);

// "map/route_patches.json" in the importer's shape, scaled down: the hub (id 0) and screens 1
// and 6; four patches (patch 0 at two tiles, patch 3 crossing the map's corner with dx/dy 255);
// 16 cursor poses of four sprites (tile 0x40 + 4p + i, attribute p); unlocks on screen 1 under
// progress bytes 7 and 8 with mask 1, and one on screen 6 with mask 0.
json::Value overworld_manifest_tree();

// "scenes/tilesets.json": extra_8e80 of 80 bytes and complete entries for swaps 1 and 2.
json::Value tilesets_tree();

// A complete TilesetEntry tree for `index`, its byte lists filled from `seed`.
json::Value tileset_entry_tree(std::uint8_t index, std::uint8_t seed);

// "scenes/transfers.json": a 1536-byte block of bank 10 at 0x4000, then a 1024-byte block of
// bank 11 at 0x4000.
json::Value scene_transfers_tree();

// "map/castle_scripts.bin" and its manifest: "castle_row_windows" (40 bytes), "coin_room_items"
// (40) and "castle_congrats_tilemap" (768) back to back, keys as the importer writes them.
struct CastleScriptsFiles {
  assets::Bytes bytes;
  json::Value manifest;
};
CastleScriptsFiles castle_scripts_files();

// "ending/scene.json" with every block at its exact size.
json::Value ending_scene_tree();

// The five "frontend" blocks at their exact sizes.
struct FrontEndFiles {
  assets::Bytes title_vram;
  assets::Bytes title_tilemap;
  assets::Bytes file_select_vram;
  assets::Bytes file_select_tilemap;
  assets::Bytes demo_tapes;
};
FrontEndFiles front_end_files();

}  // namespace orv2::test
