// The importer's documents, byte for byte: a small instance of every record it writes, in its
// field order and JSON forms, read back by the readers the program loads them with.

#include <string>

#include <gtest/gtest.h>

#include "core/ending/ending_assets.hpp"
#include "core/level_docs/hud_strip.hpp"
#include "core/level_docs/level_manifest.hpp"
#include "core/level_docs/object_tables.hpp"
#include "core/scene/scene_transfer.hpp"
#include "core/scene/tileset.hpp"
#include "extract/documents.hpp"
#include "extract/output_files.hpp"

namespace orv2::extract {
namespace {

// value() throws if the text cannot be produced, which fails the test.
std::string text_of(const json::Value& document, DocumentEnd end) {
  return pretty_json_text(document, end).value();
}

// Values chosen so their JSON forms are easy to check: 0x128 is 296, 0x0B is 11, 0xE100 is 57600
// and 0x208 is 520.
level_docs::LevelManifest small_manifest() {
  level_docs::LevelManifest m;
  m.schema = "orv2-level-manifest/4";
  m.level_id = 4;
  m.header_label = "Level_Header_05";
  m.header_raw_hex = "6000";
  m.header = {4, 0x128, 96, 80, 72, {0x12, 0x34}, 0x0B, 3, {0xE4, 0xD0, 0x90}, 2, 0x20, 3};
  m.level_data_label = "Level_05";
  m.tileset_map = {7, "Level_TileMap_07", "tilemaps/mappings/07.bin"};
  m.graphics = {"GFX_TilesetLevel1", 7, "gfx/tilesets/level1.2bpp"};
  m.enemy_graphics = {"GFX_EnemiesClassic", 6, "gfx/enemies/classic.2bpp"};
  m.metatiles.metatiles = {{{1, 2, 3, 4}}};
  m.metatile_classes = {level_docs::MetatileClass::Solid, level_docs::MetatileClass::Decor};
  m.sprite_map_index = 0;
  m.tile_anim = {0xFF, false, 15, 0};
  m.layout = {"level05.decompressed.bin", 256, 48, 12288, {0x10, 0x5C}, {0x5C, 12000}};
  m.properties = {0, 1, 0};
  m.spawns.table_label = "UnknownData_0xE037";
  m.spawns.table_bank = 3;
  m.spawns.stream_rom = 0xE100;
  m.spawns.packed_len = 4;
  level_docs::SpawnRecord spawn;
  spawn.x = 0x208;
  spawn.y = 0x50;
  spawn.anim_index = 0x2A;
  spawn.sprite_id = 0x2A;
  spawn.hitbox = {-13, -3, -6, 6};  // the extent bytes F3 FD FA 06
  spawn.raw = {2, 8, 0, 0, 0x50, 0x2A};
  m.spawns.records = {spawn};
  return m;
}

// With no secret entry the field is still written, as null. Reading the text back must give an
// equal manifest, so writer and reader agree on every field.
TEST(ImporterDocuments, LevelManifestWithoutSecretEntry) {
  const level_docs::LevelManifest manifest = small_manifest();
  const std::string text = text_of(write_json(manifest), kLevelManifestEnd);
  EXPECT_EQ(text, R"({
  "schema": "orv2-level-manifest/4",
  "level_id": 4,
  "header_label": "Level_Header_05",
  "header_raw_hex": "6000",
  "header": {
    "level_id": 4,
    "vello_spawn_x": 296,
    "vello_spawn_y": 96,
    "camera_start_x": 80,
    "camera_start_y": 72,
    "unknown": [
      18,
      52
    ],
    "level_data_bank": 11,
    "music_track": 3,
    "palettes": [
      228,
      208,
      144
    ],
    "layout_index": 2,
    "scene_state": 32,
    "time_limit": 3
  },
  "secret_entry": null,
  "level_data_label": "Level_05",
  "tileset_map": {
    "index": 7,
    "label": "Level_TileMap_07",
    "file": "tilemaps/mappings/07.bin"
  },
  "graphics": {
    "label": "GFX_TilesetLevel1",
    "bank": 7,
    "file": "gfx/tilesets/level1.2bpp"
  },
  "enemy_graphics": {
    "label": "GFX_EnemiesClassic",
    "bank": 6,
    "file": "gfx/enemies/classic.2bpp"
  },
  "metatiles": {
    "metatiles": [
      {
        "tiles": [
          1,
          2,
          3,
          4
        ]
      }
    ]
  },
  "metatile_classes": [
    "solid",
    "decor"
  ],
  "sprite_map_index": 0,
  "tile_anim": {
    "table_value": 255,
    "enabled": false,
    "row": 15,
    "speed": 0
  },
  "layout": {
    "file": "level05.decompressed.bin",
    "width": 256,
    "height": 48,
    "size": 12288,
    "distinct_metatile_ids": [
      16,
      92
    ],
    "most_common": {
      "id": 92,
      "count": 12000
    }
  },
  "properties": {
    "unknown": 0,
    "auto_scroll": 1,
    "space_physics": 0
  },
  "spawns": {
    "table_label": "UnknownData_0xE037",
    "table_bank": 3,
    "stream_rom": 57600,
    "packed_len": 4,
    "records": [
      {
        "x": 520,
        "y": 80,
        "anim_index": 42,
        "mode_flag": 0,
        "sprite_id": 42,
        "hitbox": [
          -13,
          -3,
          -6,
          6
        ],
        "raw": [
          2,
          8,
          0,
          0,
          80,
          42
        ]
      }
    ]
  }
}
)");
  EXPECT_EQ(level_docs::read_level_manifest(text), manifest);

  // A present entry is written as an object with four fields in the order vello_y, vello_x,
  // camera_y, camera_x, and it must survive the round trip.
  level_docs::LevelManifest with_entry = manifest;
  with_entry.secret_entry = level_docs::LevelStart{112, 1024, 100, 1040};
  const std::string entry_text = text_of(write_json(with_entry), kLevelManifestEnd);
  EXPECT_NE(entry_text.find(R"(  "secret_entry": {
    "vello_y": 112,
    "vello_x": 1024,
    "camera_y": 100,
    "camera_x": 1040
  },
)"),
            std::string::npos);
  EXPECT_EQ(level_docs::read_level_manifest(entry_text), with_entry);
}

// Empty record and index lists are written as []. In the animation profiles, though, empty states
// and type_sets lists are left out of the object entirely. The handler addresses are image
// offsets: 0x58100 is 360704 and 0xB000 is 45056.
TEST(ImporterDocuments, ObjectTablesWithSignedBytesAndOmittedLists) {
  level_docs::ObjectTables t;
  t.schema = "orv2-objects/4";
  t.notes = {"one note"};
  t.anim_to_sprite_a = {0, 1};
  t.anim_to_sprite_b = {};
  t.hitbox_records_a = {{-13, -3, -6, 6}};
  t.hitbox_records_b = {{-128, 127, 0, -1}};
  t.hitbox_index_a = {0, 0};
  t.hitbox_index_b = {0};
  t.draw_records = {};
  t.draw_index = {};
  t.sprite_mappings_a = {{{-16, -8, 0, 0}}, {}};  // a mapping byte 0xF0 is -16
  t.sprite_mappings_b = {};
  t.boss_picker_profile = {1};
  t.boss_picker_profile_15 = {};
  t.boss_sweep_profile = {255};
  t.boss_anim_handlers = {0xB000};
  t.anim_profiles_a = {{0x58100, {}, {}}, {0x58200, {}, {0x58210, 0x58220}}};
  t.anim_profiles_b = {{0x58200, {5, 7}, {}}};
  t.player_mappings = {};
  // A boss OAM list is written as plain numbers.
  t.boss_oam_lists = {{0x88, 0x04, 0x80}};
  const std::string text = text_of(write_json(t), kObjectsDocument.end);
  EXPECT_EQ(text, R"({
  "schema": "orv2-objects/4",
  "notes": [
    "one note"
  ],
  "anim_to_sprite_a": [
    0,
    1
  ],
  "anim_to_sprite_b": [],
  "hitbox_records_a": [
    [
      -13,
      -3,
      -6,
      6
    ]
  ],
  "hitbox_records_b": [
    [
      -128,
      127,
      0,
      -1
    ]
  ],
  "hitbox_index_a": [
    0,
    0
  ],
  "hitbox_index_b": [
    0
  ],
  "draw_records": [],
  "draw_index": [],
  "sprite_mappings_a": [
    [
      {
        "y": -16,
        "x": -8,
        "tile": 0,
        "attr": 0
      }
    ],
    []
  ],
  "sprite_mappings_b": [],
  "boss_picker_profile": [
    1
  ],
  "boss_picker_profile_15": [],
  "boss_sweep_profile": [
    255
  ],
  "boss_anim_handlers": [
    45056
  ],
  "anim_profiles_a": [
    {
      "handler": 360704
    },
    {
      "handler": 360960,
      "states": [
        360976,
        360992
      ]
    }
  ],
  "anim_profiles_b": [
    {
      "handler": 360960,
      "type_sets": [
        5,
        7
      ]
    }
  ],
  "player_mappings": [],
  "boss_oam_lists": [
    [
      136,
      4,
      128
    ]
  ]
}
)");
  EXPECT_EQ(level_docs::read_object_tables(text), t);
}

// The status bar document ends with a line feed after its closing brace.
TEST(ImporterDocuments, StatusBar) {
  const level_docs::HudStrip hud{{0x70, 0x71}, 7, 136, {2, 3}};
  const std::string text = text_of(write_json(hud), kHudDocument.end);
  EXPECT_EQ(text, R"({
  "template": [
    112,
    113
  ],
  "window_x": 7,
  "window_y": 136,
  "digit_columns": [
    2,
    3
  ]
}
)");
  EXPECT_EQ(level_docs::read_hud_strip(text), hud);
}

// Unlike the manifest and the status bar, this text ends at its closing brace with no line feed.
// Addresses are written in decimal: 0x4600 is 17920 and 0x5C00 is 23552.
TEST(ImporterDocuments, TilesetSwapsEndAtTheirBracket) {
  const scene::Tilesets tilesets{
      "orv2-tilesets/1",
      {"a note"},
      {1, 2},
      {{3, 0x1C, 0x4600, 0x1E, 0x5C00, 25, "Level_TileMap_25", {9}, {}, {0, 255}}}};
  const std::string text = text_of(write_json(tilesets), kTilesetsDocument.end);
  EXPECT_EQ(text, R"({
  "schema": "orv2-tilesets/1",
  "notes": [
    "a note"
  ],
  "extra_8e80": [
    1,
    2
  ],
  "entries": [
    {
      "index": 3,
      "bg_bank": 28,
      "bg_addr": 17920,
      "obj_bank": 30,
      "obj_addr": 23552,
      "map_index": 25,
      "map_label": "Level_TileMap_25",
      "bg_tiles": [
        9
      ],
      "obj_tiles": [],
      "metatiles": [
        0,
        255
      ]
    }
  ]
})");
  EXPECT_EQ(scene::parse_tilesets(text), tilesets);
}

// Also ends at the bracket; 0x7FFE is written as 32766.
TEST(ImporterDocuments, SceneTransfersEndAtTheirBracket) {
  const scene::SceneTransferAssets transfers{"orv2-scene-transfers/1", {{0x1E, 0x7FFE, {7, 8}}}};
  const std::string text = text_of(write_json(transfers), kSceneTransfersDocument.end);
  EXPECT_EQ(text, R"({
  "schema": "orv2-scene-transfers/1",
  "blocks": [
    {
      "bank": 30,
      "address": 32766,
      "bytes": [
        7,
        8
      ]
    }
  ]
})");
  EXPECT_EQ(scene::parse_scene_transfers(text), transfers);
}

// An empty transfer list is still written, as []. The document ends with a line feed and is read
// back through the generic document reader.
TEST(ImporterDocuments, EndingScene) {
  const ending::AssetFile small{"orv2-ending/3", {1}, {2}, {3}, {}, {5}};
  const std::string text = text_of(write_json(small), kEndingSceneDocument.end);
  EXPECT_EQ(text, R"({
  "schema": "orv2-ending/3",
  "tiles": [
    1
  ],
  "tilemap": [
    2
  ],
  "transfer_tiles": [
    3
  ],
  "transfer_tilemap": [],
  "transfer_background": [
    5
  ]
}
)");
  EXPECT_EQ(json::read_document<ending::AssetFile>(text), small);

  // At the sizes the ending needs, the text passes the ending's own checks.
  auto full =
      ending::AssetFile::new_ending(std::vector<std::uint8_t>(6144, 1), std::vector<std::uint8_t>(1024, 2))
          .value()
          .with_transfer_sources(std::vector<std::uint8_t>(2048, 3), std::vector<std::uint8_t>(1024, 4))
          .value()
          .with_background_transfer(std::vector<std::uint8_t>(4096, 5))
          .value();
  EXPECT_EQ(ending::load_ending_assets(text_of(write_json(full), kEndingSceneDocument.end)), full);
}

}  // namespace
}  // namespace orv2::extract
