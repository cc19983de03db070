/*
 * Extracts one level from the cartridge image and writes its files into the levels folder. The
 * level's fixed-size header leads to its metatile table, compressed layout, edge and scene maps,
 * graphics, spawn stream and tile-block sources. Data shared by all levels (object tables, arena
 * layout, secret entries, tile animation bytes) arrives in LevelInputs. Each file is written as
 * soon as its part is read, so a failure later leaves that level's earlier files in place. It
 * returns the full manifest together with the shorter index entry.
 */
#include "extract/levels.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "core/level_docs/spawn_stream.hpp"
#include "core/scenery/tile_counts.hpp"
#include "extract/cartridge_map.hpp"
#include "extract/graphics_labels.hpp"
#include "extract/level_rle.hpp"
#include "extract/level_tilemap.hpp"
#include "extract/metatile_classes.hpp"
#include "extract/output_files.hpp"
#include "extract/rom_reads.hpp"

namespace orv2::extract {
namespace {

using level_docs::LevelManifest;

// Header bytes.
constexpr std::size_t kHeaderLevelNumber = 10;
// A little-endian console address in bank 8, resolved by level_tilemap_index.
constexpr std::size_t kHeaderTilemap = 11;  // word
constexpr std::size_t kHeaderDataBank = 13;
// For example 0x23 gives layout index 3 and scene state 0x20.
constexpr std::size_t kHeaderLayout = 18;  // low nibble layout index, high nibble scene state
// Bank 19 with layout 3 must hold the same layout as the arena layout file.
constexpr std::uint8_t kArenaBank = 0x13;
constexpr std::uint8_t kArenaLayoutIndex = 3;
constexpr std::size_t kFirstModeBLevel = 10;  // levels 0..9 use the _a object tables

// The tile blocks.
constexpr std::size_t kTileBlockBytes = 0x1000;
// The config byte's high nibble picks the block: nibble 2 reads from 0x6F000 + 0x600.
constexpr std::uint32_t kShared8800Blocks = 0x6F000;  // 0x300 bytes per high nibble
constexpr std::uint32_t kShared8E80Blocks = 0x1EA00;  // 0x380 bytes per high nibble
constexpr std::size_t kPlayerGfxBytes = 0x800;
// Picked by the config byte's low nibble, clamped to 2.
constexpr std::array<std::uint32_t, 3> kPlayerGfxSets{0x18000, 0x18800, 0x19000};  // normal, dark, moon

std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  // Little-endian: bytes 0x00 0x42 give 0x4200.
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::string hex_of(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Two lower-case hex digits per byte, with no separators.
  for (const std::uint8_t b : bytes) text += fmt::format("{:02x}", b);
  return text;
}

level_docs::LevelHeader decode_header(std::span<const std::uint8_t> h) {
  // Spawn and camera store Y before X: Y at bytes 0 and 4, X at bytes 2 and 6.
  return {.level_id = h[10],
          .vello_spawn_x = word_at(h, 2),
          .vello_spawn_y = word_at(h, 0),
          .camera_start_x = word_at(h, 6),
          .camera_start_y = word_at(h, 4),
          .unknown = {h[8], h[9]},
          .level_data_bank = h[13],
          .music_track = h[14],
          .palettes = {h[15], h[16], h[17]},
          .layout_index = static_cast<std::uint8_t>(h[18] & 0x0F),
          .scene_state = static_cast<std::uint8_t>(h[18] & 0xF0),
          .time_limit = h[19]};
}

level_docs::TileAnim tile_anim_of(std::uint8_t v) {
  return {.table_value = v,
          .enabled = v != 0xFF,
          .row = static_cast<std::uint8_t>(v & 0x0F),
          .speed = static_cast<std::uint8_t>(static_cast<std::uint8_t>(v + 1) >> 4)};
}

std::expected<std::uint8_t, std::string> property_byte(std::span<const std::uint8_t> image,
                                                       std::uint32_t table, std::uint8_t level,
                                                       std::string_view label) {
  // The whole table of kLevelCount bytes is sliced, so a table cut off by the image's end fails
  // for every level; the level must be below kLevelCount.
  const auto slice = rom_slice(image, table, kLevelCount, label);
  if (!slice) return std::unexpected(slice.error());
  return (*slice)[level];
}

std::expected<void, std::string> copy_into(std::vector<std::uint8_t>& block, std::size_t at,
                                           std::span<const std::uint8_t> image, std::uint32_t offset,
                                           std::size_t length, std::string_view label) {
  const auto slice = rom_slice(image, offset, length, label);
  if (!slice) return std::unexpected(slice.error());
  // The slice must fit the block from `at`; the background pieces fill 0x000 to 0x1000 exactly.
  std::ranges::copy(*slice, block.begin() + static_cast<std::ptrdiff_t>(at));
  return {};
}

// The spawns with their sprite and extents from the level's object mode.
std::expected<void, std::string> fill_sprites(std::vector<level_docs::SpawnRecord>& records,
                                              const level_docs::ObjectTables& objects, std::uint8_t level) {
  // Levels 0..9 use the _a tables and the rest the _b tables; sprite_map_index below follows the
  // same split.
  const bool mode_a = level < kFirstModeBLevel;
  const auto& anim_to_sprite = mode_a ? objects.anim_to_sprite_a : objects.anim_to_sprite_b;
  const auto& hitbox_index = mode_a ? objects.hitbox_index_a : objects.hitbox_index_b;
  const auto& hitbox_records = mode_a ? objects.hitbox_records_a : objects.hitbox_records_b;
  for (auto& record : records) {
    // Each record goes anim index, then sprite, then hitbox index, then hitbox record; any index
    // past its table fails with the level and value.
    if (record.anim_index >= anim_to_sprite.size()) {
      return std::unexpected(
          fmt::format("level {}: anim ${:02X} has no anim->sprite entry", level, record.anim_index));
    }
    record.sprite_id = anim_to_sprite[record.anim_index];
    // Both the sprite's slot and the record it points to must exist.
    if (record.sprite_id >= hitbox_index.size() || hitbox_index[record.sprite_id] >= hitbox_records.size()) {
      return std::unexpected(
          fmt::format("level {}: sprite ${:02X} has no extent record", level, record.sprite_id));
    }
    record.hitbox = hitbox_records[hitbox_index[record.sprite_id]];
  }
  return {};
}

}  // namespace

std::expected<ExtractedLevel, std::string> extract_level(const LevelInputs& inputs, std::uint8_t level,
                                                         const std::filesystem::path& levels_folder) {
  const auto image = inputs.image;
  // Labels and file names count from 1: level 0 gives Level_Header_01 and level01.*.
  const unsigned n = level + 1u;
  const std::string label = fmt::format("Level_Header_{:02}", n);
  const auto file = [&](std::string_view kind) {
    return levels_folder / fmt::format("level{:02}.{}", n, kind);
  };

  // Header.
  const auto header = rom_slice(image, static_cast<std::uint32_t>(kLevelHeaders + kLevelHeaderBytes * level),
                                kLevelHeaderBytes, "level headers");
  if (!header) return std::unexpected(header.error());
  const auto& h = *header;
  // The header's own number byte must equal the level, which confirms the header offset.
  if (h[kHeaderLevelNumber] != level) {
    return std::unexpected(
        fmt::format("{}: level number byte ${:02X} != expected {}", label, h[kHeaderLevelNumber], level));
  }

  // Metatile table.
  const auto tilemap = level_tilemap_index(word_at(h, kHeaderTilemap));
  if (!tilemap) return std::unexpected(fmt::format("{}: {}", label, tilemap.error()));
  const std::string tilemap_file = level_tilemap_file(tilemap->number);
  const auto metatile_bytes = rom_slice(image, tilemap->offset, kLevelTileMapBytes, tilemap_file);
  if (!metatile_bytes) return std::unexpected(metatile_bytes.error());
  auto metatiles = level_docs::MetatileTable::from_bytes(*metatile_bytes);
  if (!metatiles) return std::unexpected(metatiles.error());

  // Layout.
  const std::uint32_t data_offset = kLevelDataOffsets[level];
  // An offset equal to the image size gives an empty span, which the decoder turns into
  // "Decompressed 0 bytes".
  if (data_offset > image.size()) {
    return std::unexpected(fmt::format("{}: level data truncated at ROM ${:05X}", label, data_offset));
  }
  // The span runs to the image's end; the decoder stops once 0x3000 bytes are out.
  const auto layout = decompress_level_rle(image.subspan(data_offset));
  // The decoder's text is prefixed with the level's layout name.
  if (!layout) return std::unexpected(fmt::format("levels/level{:02}.bin: {}", n, layout.error()));
  if (auto written = write_file_with_context(file("decompressed.bin"), *layout); !written) {
    return std::unexpected(written.error());
  }

  // Arena check.
  const std::uint8_t data_bank = h[kHeaderDataBank];
  const std::uint8_t layout_index = h[kHeaderLayout] & 0x0F;
  // Only headers naming bank 19 and layout 3 are compared; any other pair is not checked against
  // the arena.
  if (data_bank == kArenaBank && layout_index == kArenaLayoutIndex &&
      !std::ranges::equal(*layout, inputs.arena_layout)) {
    return std::unexpected(
        fmt::format("{} claims (bank 19, layout 3) but differs from scenes/arena_layout.bin", label));
  }

  // Screen-edge and scene maps.
  for (const auto& [name, header_offset, map_label] : {std::tuple{"edge", kEdgeMapPointer, "sScreenEdgeMap"},
                                                       std::tuple{"scene", kSceneMapPointer, "sSceneMap"}}) {
    // Each map's base pointer sits at a fixed window address inside the level's data bank.
    const auto word = read_rom_word(image, banked_offset(data_bank, header_offset));
    if (!word) return std::unexpected(word.error());
    if (!in_bank_window(*word)) {
      // Subtracting the window start gives the pointer's offset inside the bank, shown as +N.
      return std::unexpected(fmt::format("{}: {} pointer ${:04X} (header +{}) is outside bank {}", label,
                                         name, *word, header_offset - kBankWindowStart, data_bank));
    }
    // Maps sit one after another by layout index, each kScreenMapBytes long.
    const auto map = rom_slice(
        image, static_cast<std::uint32_t>(banked_offset(data_bank, *word) + kScreenMapBytes * layout_index),
        kScreenMapBytes, map_label);
    if (!map) return std::unexpected(map.error());
    if (auto written = write_file_with_context(file(fmt::format("{}.bin", name)), *map); !written) {
      return std::unexpected(written.error());
    }
  }

  // Graphics.
  const auto graphics = lookup_gfx_label(image, kTilesetGfxTable, level);
  if (!graphics) return std::unexpected(graphics.error());
  const auto enemy_graphics = lookup_gfx_label(image, kEnemyGfxTable, level);
  if (!enemy_graphics) return std::unexpected(enemy_graphics.error());

  // Spawns.
  const auto stream_word = read_rom_word(image, kSpawnStreamPointers.entry_offset(level));
  if (!stream_word) return std::unexpected(stream_word.error());
  if (!in_bank_window(*stream_word)) {
    return std::unexpected(
        fmt::format("{}: stream pointer ${:04X} outside the $4000-$7FFF window", label, *stream_word));
  }
  const std::uint32_t stream_rom = banked_offset(kSpawnStreamPointers.bank, *stream_word);
  const auto raw_stream = level_docs::read_spawn_stream(image, stream_rom);
  if (!raw_stream) return std::unexpected(raw_stream.error());
  auto records = level_docs::unpack_spawn_stream(*raw_stream);
  if (!records) return std::unexpected(records.error());
  if (auto filled = fill_sprites(*records, inputs.objects, level); !filled)
    return std::unexpected(filled.error());
  // Checked after the sprites are filled in, so a bad anim or sprite index is reported first.
  if (!level_docs::spawns_sorted_by_x(*records)) {
    return std::unexpected(fmt::format("{}: spawn stream is not sorted by X", label));
  }

  // Background tile block: console 0x8800..0x97FF.
  const auto config = property_byte(image, kLevelGfxConfig, level, "UnknownData_0x360A");
  if (!config) return std::unexpected(config.error());
  // The high nibble selects both shared blocks; the low nibble selects the player graphics.
  const std::uint8_t shared = *config >> 4;
  std::vector<std::uint8_t> bg_block(kTileBlockBytes, 0);
  // Offsets map to console addresses from $8800: $8800 block, enemy tiles at $8B00, $8E80 block,
  // tileset at $9200; 0x300 + 0x380 + 0x380 + 0x600 = 0x1000.
  const std::array<std::tuple<std::size_t, std::uint32_t, std::size_t, std::string>, 4> pieces{{
      {0x000, kShared8800Blocks + shared * 0x300u, 0x300, "$8800 block"},
      {0x300, enemy_graphics->offset, 0x380, enemy_graphics->label},
      {0x680, kShared8E80Blocks + shared * 0x380u, 0x380, "$8E80 block"},
      {0xA00, graphics->offset, 0x600, graphics->label},
  }};
  for (const auto& [at, offset, length, piece_label] : pieces) {
    if (auto copied = copy_into(bg_block, at, image, offset, length, piece_label); !copied) {
      return std::unexpected(copied.error());
    }
  }
  if (auto written = write_file_with_context(file("bgblock.bin"), bg_block); !written) {
    return std::unexpected(written.error());
  }

  // Object tile block: console 0x8000..0x8FFF, its upper half shared with the background block.
  std::vector<std::uint8_t> obj_block(kTileBlockBytes, 0);
  // 0 gives normal, 1 dark, and 2 or more moon.
  const std::uint32_t player = kPlayerGfxSets[std::min<std::size_t>(*config & 0x0F, 2)];
  if (auto copied = copy_into(obj_block, 0, image, player, kPlayerGfxBytes, "GFX_Vello"); !copied) {
    return std::unexpected(copied.error());
  }
  // Console $8800..$8FFF belongs to both blocks, so the first 0x800 bytes of the background block
  // become the upper half here.
  std::copy_n(bg_block.begin(), 0x800, obj_block.begin() + 0x800);
  if (auto written = write_file_with_context(file("objblock.bin"), obj_block); !written) {
    return std::unexpected(written.error());
  }

  // Manifest.
  const auto secret = inputs.secret_entries.subspan(kSecretEntryBytes * level, kSecretEntryBytes);
  const auto scroll = property_byte(image, kLevelPropertyScroll, level, "LevelPropertiesScroll");
  const auto unknown = property_byte(image, kLevelPropertyUnknown, level, "LevelPropertiesUNK");
  const auto space = property_byte(image, kLevelPropertySpace, level, "LevelPropertiesSpace");
  // All three are read first, then checked in the order the properties appear in the manifest.
  if (!unknown) return std::unexpected(unknown.error());
  if (!scroll) return std::unexpected(scroll.error());
  if (!space) return std::unexpected(space.error());
  const auto common = scenery::most_common_tile(*layout);

  LevelManifest manifest{
      .schema = "orv2-level-manifest/4",
      .level_id = level,
      .header_label = label,
      .header_raw_hex = hex_of(h),
      .header = decode_header(h),
      .secret_entry = level_docs::LevelStart{word_at(secret, 0), word_at(secret, 2), word_at(secret, 4),
                                             word_at(secret, 6)},
      .level_data_label = fmt::format("Level_{:02}", n),
      .tileset_map = {tilemap->number, level_tilemap_label(tilemap->number), tilemap_file},
      .graphics = {graphics->label, graphics->bank, graphics->file},
      .enemy_graphics = {enemy_graphics->label, enemy_graphics->bank, enemy_graphics->file},
      .metatiles = std::move(*metatiles),
      .metatile_classes = classify_metatiles(0, 128),
      .sprite_map_index = static_cast<std::uint8_t>(level < kFirstModeBLevel ? 0 : 1),
      .tile_anim = tile_anim_of(inputs.tile_anim_config[level]),
      .layout = {.file = fmt::format("level{:02}.decompressed.bin", n),
                 .width = 256,
                 .height = 48,
                 .size = static_cast<std::uint32_t>(layout->size()),
                 .distinct_metatile_ids = scenery::used_tile_set(*layout),
                 .most_common = {common.id, common.count}},
      .properties = {*unknown, *scroll, *space},
      .spawns = {.table_label = "UnknownData_0xE037",
                 .table_bank = kSpawnStreamPointers.bank,
                 .stream_rom = stream_rom,
                 .packed_len = static_cast<std::uint32_t>(raw_stream->size()),
                 .records = std::move(*records)},
  };
  // Ends with a line feed, unlike the install manifest.
  const auto text = pretty_json_text(level_docs::write_json(manifest), DocumentEnd::LineFeed);
  if (!text) return std::unexpected(text.error());
  if (auto written = write_file_with_context(file("manifest.json"), text_bytes(*text)); !written) {
    return std::unexpected(written.error());
  }

  // Repeats manifest fields for the levels index, so the index can be built without rereading
  // manifests.
  LevelIndexEntry entry{.level_id = level,
                        .header_label = label,
                        .tileset_map_index = tilemap->number,
                        .graphics_file = graphics->file,
                        .layout_file = manifest.layout.file,
                        .spawn_count = static_cast<std::uint32_t>(manifest.spawns.records.size())};
  return ExtractedLevel{std::move(manifest), std::move(entry)};
}

}  // namespace orv2::extract
