/*
 * Builds a synthetic level's documents for tests and assembles them into per-level file sets. A
 * 20-byte header is read back into a manifest, a 128-entry metatile table is generated, and a
 * layout is built with a marked left column and bottom row. Object tables and a status strip are
 * also produced. level_file_set is the shared path: it builds the layout once, derives the
 * manifest from it, serialises that, and adds tile blocks and screen tables. add_level_files puts
 * that set into a MemorySource and write_level_files writes it into a TempDir.
 */
#include "tests/support/level_docs.hpp"

#include <array>

#include <fmt/format.h>

#include "core/level_docs/level_assets.hpp"
#include "core/scenery/tile_counts.hpp"
#include "extract/metatile_classes.hpp"

namespace orv2::test {
namespace {

// The 20 header bytes of a synthetic level: start (40, 96), camera (80, 72) moved along with
// the index so that levels differ.
std::array<std::uint8_t, 20> header_bytes(std::uint8_t index) {
  // Spawn x grows 8 per index, so levels differ: index 30 gives 280 = 0x0118, stored as 0x18 then
  // 0x01 at +2 and +3.
  const std::uint16_t spawn_x = static_cast<std::uint16_t>(40 + index * 8);
  // Every 16-bit field is low byte first, matching how valid_manifest reassembles them with b[n] |
  // b[n + 1] << 8.
  return {96,
          0,  // +0 player y
          static_cast<std::uint8_t>(spawn_x & 0xFF),
          static_cast<std::uint8_t>(spawn_x >> 8),  // +2 x
          72,
          0,  // +4 camera y
          80,
          0,  // +6 camera x
          0x12,
          0x34,   // +8 unknown
          index,  // +10 level id
          0x00,
          0x40,                                      // +11 metatile map place
          0x0C,                                      // +13 level-data bank
          static_cast<std::uint8_t>(index % 8 + 1),  // +14 music track
          0xE4,
          0xD0,
          0x90,   // +15 palettes
          0x21,   // +18 scene state
          0x03};  // +19 time limit
}

// 0xFF means no animation. The last field is the next value's high nibble within a byte: 0x2F
// gives 0x0F and 3 (0x30 >> 4), while 0xFF gives 0x0F and 0 because 0x100 masks to 0.
level_docs::TileAnim tile_anim_of(std::uint8_t value) {
  return {value, value != 0xFF, static_cast<std::uint8_t>(value & 0x0F),
          static_cast<std::uint8_t>(((value + 1) & 0xFF) >> 4)};
}

// The six raw bytes mirror the fields in the order x high, x low, mode, y high, y low, anim. For
// example, spawn(296, 144, 5, 1) gives raw {0x01, 0x28, 1, 0x00, 0x90, 5} and sprite id 6.
level_docs::SpawnRecord spawn(std::uint16_t x, std::uint16_t y, std::uint8_t anim, std::uint8_t mode) {
  level_docs::SpawnRecord r;
  r.x = x;
  r.y = y;
  r.anim_index = anim;
  r.mode_flag = mode;
  r.sprite_id = static_cast<std::uint8_t>(anim + 1);
  r.hitbox = {-8, 7, -6, 6};
  r.raw = {static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x & 0xFF), mode,
           static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(y & 0xFF), anim};
  return r;
}

}  // namespace

// Metatile i holds tiles i, i+1, i+2 and i+3, so the last one holds 127..130, which still fits in
// a byte.
level_docs::MetatileTable metatile_table_128() {
  level_docs::MetatileTable table;
  for (unsigned i = 0; i < 128; ++i) {
    table.metatiles.push_back({{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i + 1),
                                static_cast<std::uint8_t>(i + 2), static_cast<std::uint8_t>(i + 3)}});
  }
  return table;
}

// Flattens the table to 4 bytes per metatile in table order, 512 bytes in all.
assets::Bytes metatile_table_bytes() {
  assets::Bytes bytes;
  for (const auto& metatile : metatile_table_128().metatiles)
    bytes.insert(bytes.end(), metatile.tiles.begin(), metatile.tiles.end());
  return bytes;
}

// Writes up to offset 47 * 256 + 255, so kFileLayoutBytes must be at least 12288. Column 0 of each
// of the 48 rows becomes 0x7F, and row 47 becomes 0x10 from column 1 on, leaving that corner 0x7F.
assets::Bytes layout_bytes(std::uint8_t fill) {
  assets::Bytes cells(level_docs::kFileLayoutBytes, fill);
  for (std::size_t row = 0; row < 48; ++row) cells[row * 256] = 0x7F;
  for (std::size_t column = 1; column < 256; ++column) cells[47 * 256 + column] = 0x10;
  return cells;
}

// The layout statistics (size, distinct ids, most common id) are computed from `layout`, so they
// agree only with the bytes the caller stores beside this manifest. nn is one-based for labels, so
// index 0 gives "Level_Header_01". The tile-map number cycles through 1..28. layout_index is scene
// state 0x21's low nibble, 1. packed_len is 3 bytes per record plus 1, so 7 for the two spawns.
level_docs::LevelManifest valid_manifest(std::uint8_t index, std::span<const std::uint8_t> layout) {
  const unsigned nn = index + 1u;
  const auto b = header_bytes(index);
  level_docs::LevelManifest m;
  m.schema = "orv2-level-manifest/4";
  m.level_id = index;
  m.header_label = fmt::format("Level_Header_{:02}", nn);
  for (std::uint8_t byte : b) m.header_raw_hex += fmt::format("{:02x}", byte);
  m.header.vello_spawn_y = static_cast<std::uint16_t>(b[0] | b[1] << 8);
  m.header.vello_spawn_x = static_cast<std::uint16_t>(b[2] | b[3] << 8);
  m.header.camera_start_y = static_cast<std::uint16_t>(b[4] | b[5] << 8);
  m.header.camera_start_x = static_cast<std::uint16_t>(b[6] | b[7] << 8);
  m.header.unknown = {b[8], b[9]};
  m.header.level_id = b[10];
  m.header.level_data_bank = b[13];
  m.header.music_track = b[14];
  m.header.palettes = {b[15], b[16], b[17]};
  m.header.scene_state = b[18];
  m.header.layout_index = static_cast<std::uint8_t>(b[18] & 0x0F);
  m.header.time_limit = b[19];
  m.secret_entry = level_docs::LevelStart{112, 1024, 100, 1040};
  m.level_data_label = fmt::format("Level_{:02}", nn);
  const std::uint8_t map_index = static_cast<std::uint8_t>(index % 28 + 1);
  m.tileset_map = {map_index, fmt::format("Level_TileMap_{:02}", map_index),
                   fmt::format("tilemaps/mappings/{:02}.bin", map_index)};
  m.graphics = {fmt::format("Level_Gfx_{:02}", nn), 0x0D, fmt::format("gfx/levels/{:02}.2bpp", nn)};
  m.enemy_graphics = {fmt::format("Enemy_Gfx_{:02}", nn), 0x0E, fmt::format("gfx/enemies/{:02}.2bpp", nn)};
  m.metatiles = metatile_table_128();
  m.metatile_classes = extract::classify_metatiles(0, 128);
  m.sprite_map_index = index < 10 ? 0 : 1;
  m.tile_anim = tile_anim_of(index % 2 == 0 ? 0x2F : 0xFF);
  m.layout.file = fmt::format("level{:02}.decompressed.bin", nn);
  m.layout.width = 256;
  m.layout.height = 48;
  m.layout.size = static_cast<std::uint32_t>(layout.size());
  m.layout.distinct_metatile_ids = scenery::used_tile_set(layout);
  const auto common = scenery::most_common_tile(layout);
  m.layout.most_common = {common.id, common.count};
  m.properties = {0, static_cast<std::uint8_t>(index == 20 ? 1 : 0), 0};
  m.spawns.table_label = "UnknownData_0xE037";
  m.spawns.table_bank = 3;
  m.spawns.stream_rom = 0xE037 + index * 16u;
  m.spawns.records = {spawn(296, 144, 5, 1), spawn(512, 96, 2, 0)};
  m.spawns.packed_len = static_cast<std::uint32_t>(3 * m.spawns.records.size() + 1);
  return m;
}

level_docs::LevelManifest valid_manifest(std::uint8_t index) {
  return valid_manifest(index, layout_bytes());
}

// Each index table has the length of its anim_to_sprite table (4 and 5), and its entries stay
// below the record count (two a-records, one b-record, one draw record).
level_docs::ObjectTables valid_object_tables() {
  level_docs::ObjectTables t;
  t.schema = "orv2-objects/4";
  t.notes = {"Synthetic tables for tests."};
  t.anim_to_sprite_a = {0, 1, 2, 3};
  t.anim_to_sprite_b = {0, 1, 2, 3, 4};
  t.hitbox_records_a = {{-8, 7, -6, 6}, {-16, 0, -8, 8}};
  t.hitbox_records_b = {{-128, 127, 0, 0}};
  t.hitbox_index_a = {0, 1, 1, 0};
  t.hitbox_index_b = {0, 0, 0, 0, 0};
  t.draw_records = {{-24, 8, -16, 16}};
  t.draw_index = {0, 0};
  t.sprite_mappings_a = {{{-8, -8, 0x40, 0x00}, {-8, 0, 0x42, 0x00}}, {}, {{-16, -4, 0x50, 0x20}}, {}};
  t.sprite_mappings_b = {{{0, 0, 0x10, 0x10}}};
  t.boss_picker_profile = {1, 2, 3};
  t.boss_picker_profile_15 = {4, 5};
  t.boss_sweep_profile = {0xFF, 0x01};
  t.boss_anim_handlers = {0x8123, 0x8456};
  t.anim_profiles_a = {{0x58000, {1, 2}, {0x58010, 0x58020}}, {0x58100, {}, {}}};
  t.anim_profiles_b = {{0x59000, {3}, {}}};
  t.player_mappings = {{{-16, -8, 0x00, 0x00}, {-16, 0, 0x02, 0x00}}};
  t.boss_oam_lists = {{0xF0, 0xF8, 0x60, 0x00, 0x80}, {0x88, 0x10, 0x00, 0x00, 0x62, 0x40, 0x80}};
  return t;
}

// The strip is 20 tiles, 0xD0..0xE3, and every digit column is below 20.
level_docs::HudStrip valid_hud_strip() {
  level_docs::HudStrip hud;
  for (std::uint8_t i = 0; i < 20; ++i) hud.template_tiles.push_back(static_cast<std::uint8_t>(0xD0 + i));
  hud.window_x = 7;
  hud.window_y = 136;
  hud.digit_columns = {2, 3, 7, 8, 9, 13, 14, 17, 18, 19};
  return hud;
}

// The layout is built once and passed to the manifest so its recorded statistics match the stored
// layout file. The blocks are filled with index and with 0x80 | index, so background and object
// blocks differ from each other and across levels.
std::map<std::string, assets::Bytes> level_file_set(std::uint8_t index) {
  const assets::Bytes layout = layout_bytes();
  const level_docs::LevelManifest manifest = valid_manifest(index, layout);
  const std::string text = level_docs::write_level_manifest(manifest);
  std::map<std::string, assets::Bytes> files;
  files[level_docs::level_file_path(index, ".manifest.json")] = assets::Bytes(text.begin(), text.end());
  files["levels/" + manifest.layout.file] = layout;
  files[level_docs::level_file_path(index, ".bgblock.bin")] =
      assets::Bytes(4096, static_cast<std::uint8_t>(index));
  files[level_docs::level_file_path(index, ".objblock.bin")] =
      assets::Bytes(4096, static_cast<std::uint8_t>(0x80 | index));
  assets::Bytes edge(level_docs::kScreenTableBytes, 0);
  edge[0] = 0x01;  // left edge of the first screen locked
  files[level_docs::level_file_path(index, ".edge.bin")] = edge;
  files[level_docs::level_file_path(index, ".scene.bin")] =
      assets::Bytes(level_docs::kScreenTableBytes, 0x02);
  return files;
}

// The map is a temporary, so its bytes can be moved into the source.
void add_level_files(MemorySource& source, std::uint8_t index) {
  for (auto& [path, bytes] : level_file_set(index)) source.put(path, std::move(bytes));
}

void write_level_files(const TempDir& folder, std::uint8_t index) {
  for (const auto& [path, bytes] : level_file_set(index)) folder.write(path, bytes);
}

}  // namespace orv2::test
