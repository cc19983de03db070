#pragma once

// One level's manifest, "levels/levelNN.manifest.json": the cartridge header (raw and decoded),
// the start points, the metatiles and their classes, the tile animation, a summary of the
// layout file, three property bytes and the spawn list.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/reader.hpp"
#include "core/level_docs/level_start.hpp"
#include "core/level_docs/metatile_table.hpp"
#include "core/level_docs/spawn_record.hpp"

namespace orv2::level_docs {

// The 20 header bytes decoded; offsets are into `LevelManifest::header_raw_hex`.
struct LevelHeader {
  std::uint8_t level_id = 0;               // +10 level number, equals the manifest's
  std::uint16_t vello_spawn_x = 0;         // +2  player start x, little-endian
  std::uint16_t vello_spawn_y = 0;         // +0  player start y, little-endian
  std::uint16_t camera_start_x = 0;        // +6  camera start x, little-endian
  std::uint16_t camera_start_y = 0;        // +4  camera start y, little-endian
  std::array<std::uint8_t, 2> unknown{};   // +8  two bytes without a decoded meaning
  std::uint8_t level_data_bank = 0;        // +13 level-data bank
  std::uint8_t music_track = 0;            // +14 music track
  std::array<std::uint8_t, 3> palettes{};  // +15 three palette bytes
  std::uint8_t layout_index = 0;           // low four bits of scene_state
  std::uint8_t scene_state = 0;            // +18 scene byte
  std::uint8_t time_limit = 0;             // +19 time limit

  bool operator==(const LevelHeader&) const = default;
};

// The metatile map the level's metatiles were taken from.
struct TilesetMapRef {
  std::uint8_t index = 0;  // map number 1..28
  std::string label;       // "Level_TileMap_NN"
  std::string file;        // "tilemaps/mappings/NN.bin"

  bool operator==(const TilesetMapRef&) const = default;
};

// A block of tile graphics as the game's source listing names it.
struct GraphicsRef {
  std::string label;      // the block's name
  std::uint8_t bank = 0;  // cartridge bank that holds it
  std::string file;       // its graphics file

  bool operator==(const GraphicsRef&) const = default;
};

struct TileAnim {
  std::uint8_t table_value = 0;  // the level's tile-animation table byte; 0xFF none
  bool enabled = false;          // whether the level animates tiles
  std::uint8_t row = 0;          // row of "tileanim.bin" used
  std::uint8_t speed = 0;        // steps every 2*speed frames (every frame at 0)

  bool operator==(const TileAnim&) const = default;
};

struct MetatileCount {
  std::uint8_t id = 0;      // a metatile id
  std::uint32_t count = 0;  // layout cells holding it

  bool operator==(const MetatileCount&) const = default;
};

struct LayoutSummary {
  std::string file;                                 // "levelNN.decompressed.bin", inside "levels"
  std::uint16_t width = 0;                          // metatiles per row (256)
  std::uint16_t height = 0;                         // rows (48)
  std::uint32_t size = 0;                           // bytes (12288)
  std::vector<std::uint8_t> distinct_metatile_ids;  // ids present, ascending
  MetatileCount most_common;                        // most frequent id; ties go to the highest

  bool operator==(const LayoutSummary&) const = default;
};

// The level's bytes of three 32-entry property tables.
struct LevelProperties {
  std::uint8_t unknown = 0;        // without a decoded meaning (vertical follow when non-zero)
  std::uint8_t auto_scroll = 0;    // auto-scroll byte
  std::uint8_t space_physics = 0;  // space-physics byte

  bool operator==(const LevelProperties&) const = default;
};

struct LevelManifest {
  std::string schema;                           // "orv2-level-manifest/4"; never compared
  std::uint8_t level_id = 0;                    // level index 0..31
  std::string header_label;                     // "Level_Header_NN"
  std::string header_raw_hex;                   // the 20 header bytes, lower-case hex
  LevelHeader header;                           // the header decoded
  std::optional<LevelStart> secret_entry;       // start point of the secret entry
  std::string level_data_label;                 // "Level_NN"
  TilesetMapRef tileset_map;                    // the metatile map used
  GraphicsRef graphics;                         // the level's graphics block
  GraphicsRef enemy_graphics;                   // the level's enemy graphics block
  MetatileTable metatiles;                      // metatile definitions (128 as imported)
  std::vector<MetatileClass> metatile_classes;  // entry i is the class of metatile id i
  std::uint8_t sprite_map_index = 0;            // object mode: 0 tables _a, 1 tables _b
  TileAnim tile_anim;                           // the tile animation
  LayoutSummary layout;                         // the layout file and figures about it
  LevelProperties properties;                   // three property bytes
  ObjectStream spawns;                          // the spawn list

  bool operator==(const LevelManifest&) const = default;
};

json::JsonResult<void> read_json(const json::Node& node, LevelHeader& out);
json::JsonResult<void> read_json(const json::Node& node, TilesetMapRef& out);
json::JsonResult<void> read_json(const json::Node& node, GraphicsRef& out);
json::JsonResult<void> read_json(const json::Node& node, TileAnim& out);
json::JsonResult<void> read_json(const json::Node& node, MetatileCount& out);
json::JsonResult<void> read_json(const json::Node& node, LayoutSummary& out);
json::JsonResult<void> read_json(const json::Node& node, LevelProperties& out);
json::JsonResult<void> read_json(const json::Node& node, LevelManifest& out);

json::Value write_json(const LevelHeader& header);
json::Value write_json(const TilesetMapRef& ref);
json::Value write_json(const GraphicsRef& ref);
json::Value write_json(const TileAnim& anim);
json::Value write_json(const MetatileCount& count);
json::Value write_json(const LayoutSummary& summary);
json::Value write_json(const LevelProperties& properties);
json::Value write_json(const LevelManifest& manifest);

// Reads a manifest's text; no check beyond the field rules is made.
json::JsonResult<LevelManifest> read_level_manifest(std::string_view text);
// The document as the importer writes it: keys in field order, two-space indent.
std::string write_level_manifest(const LevelManifest& manifest);

}  // namespace orv2::level_docs
