/*
 * Assembles a synthetic cartridge image for tests from a builder that holds per-level data, extent
 * overrides, pointer overrides and raw patches. build starts from a zeroed image and fills the
 * plain data ranges with a pattern derived from each offset. It then runs the section writers in a
 * fixed order, so a later writer can overwrite an earlier one's bytes. Pointer overrides and then
 * raw patches are applied last, so they win over all default content. The finished bytes go to
 * SyntheticCartridge, which hashes them and builds a one-entry allow list for that exact image.
 */
#include "tests/support/cartridge_builder.hpp"

#include <algorithm>
#include <utility>

#include "extract/castle_script_blobs.hpp"
#include "extract/graphics_labels.hpp"
#include "platform/digest.hpp"
#include "tests/support/level_docs.hpp"

namespace orv2::test {
namespace {

using extract::banked_offset;
using extract::PointerTable;

// Whole banks before the offset; the remainder within the bank is what address_of turns into a
// window address.
constexpr std::uint8_t bank_of(std::uint32_t offset) {
  return static_cast<std::uint8_t>(offset / extract::kBankBytes);
}

// Offsets at the same distance into different banks give the same word, so the bank has to be
// carried separately, as entry_for does with bank_of.
constexpr std::uint16_t address_of(std::uint32_t offset) {
  return static_cast<std::uint16_t>(extract::kBankWindowStart + offset % extract::kBankBytes);
}

// Plain data ranges [start, end) filled with the pattern before anything else is written.
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 6> kPatternRanges{{
    {0x10000, 0x14000},  // the music bank
    {0x141E5, 0x18000},  // title and file-select screens, demo tapes (after the scene scripts)
    {0x18000, 0x24000},  // player, enemy and tileset graphics; the Level_TileMaps (banks 6 to 8)
    {0x30000, 0x3C000},  // castle reveal, file-select pieces, overworld graphics and tile maps
    {0x40000, 0x48000},  // zone graphics and animations, castle and ending tiles, bell-room maps
    {0x64000, 0x80000},  // coin-room and bell-room tiles, ending sources, tilesets, enemies, shared
                         // blocks, tile-animation rows (bank 0x19's boss records are written over it)
}};

// Where the default content puts what the pointer tables lead to.
constexpr std::uint32_t kPlayerMappingBlob = 0x05400;  // bank 1
// Each record is only 3 bytes (count and two values), written by write_boss_spawns; the fourth
// byte is left as it was.
constexpr std::uint32_t kBossSpawnRecords = 0x0A000;   // bank 2: 4 bytes apart
constexpr std::uint32_t kBossObjects = 0x0A040;        // bank 2: 18 bytes apart
// 36 bytes holds two 18-byte sub-objects, the most that j % 3 asks for.
constexpr std::uint32_t kBossSubObjects = 0x0A100;     // bank 2: 36 bytes apart
constexpr std::uint32_t kExtentRecords = 0x0A800;      // bank 2
constexpr std::uint32_t kBossAnimRoutines = 0x0B000;   // bank 2: two, 0x100 apart
constexpr std::uint32_t kMappingBlob = 0x0D800;        // bank 3
constexpr std::uint32_t kSpawnStreams = 0x0E100;       // bank 3: one after another
constexpr std::uint32_t kCursorPoseRecords = 0x3D000;  // bank 0x0F: 8 bytes apart
constexpr std::uint32_t kInertRoutine = 0x58100;       // bank 0x16: a bare return
constexpr std::uint32_t kTypedRoutine = 0x58200;       // bank 0x16: stores types 5 and 7, two states
constexpr std::uint32_t kWalkStream = 0x61A3A;         // bank 0x18: right after the pointer table
constexpr std::uint32_t kRoutePatchStreams = 0x63000;  // bank 0x18: 4 bytes apart
constexpr std::uint32_t kBossOamRecord = 0x67000;      // bank 0x19
// These are window addresses, not offsets: they are stored as pointer words and also passed
// through banked_offset to place each data bank's maps.
constexpr std::uint16_t kEdgeMaps = 0x4100;            // in every level-data bank
constexpr std::uint16_t kSceneMaps = 0x4380;           // in every level-data bank

// The bytes must fit inside the image; only the raw patches in build grow the image before
// writing.
void put(assets::Bytes& image, std::uint32_t offset, std::span<const std::uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), image.begin() + offset);
}

void put(assets::Bytes& image, std::uint32_t offset, std::initializer_list<std::uint8_t> bytes) {
  put(image, offset, std::span(bytes.begin(), bytes.size()));
}

// Low byte first: 0x4123 is written as 0x23, 0x41.
void put_word(assets::Bytes& image, std::uint32_t offset, std::uint16_t word) {
  image[offset] = static_cast<std::uint8_t>(word & 0xFF);
  image[offset + 1] = static_cast<std::uint8_t>(word >> 8);
}

// Points every entry at one word; callers then overwrite single entries where they need something
// else.
void fill_table(assets::Bytes& image, const PointerTable& table, std::uint16_t word) {
  for (std::size_t i = 0; i < table.count; ++i) put_word(image, table.entry_offset(i), word);
}

// Writes one shared record that every entry points at, then one record per overridden sprite with
// that sprite's entry redirected to it. A sprite number at or past the table's count is skipped
// and uses no space. Each record advances `next` by kExtentRecordBytes; with two overrides, `next`
// moves by three records.
void write_extent_table(assets::Bytes& image, const PointerTable& table, const ExtentTable& extents,
                        std::uint32_t& next) {
  const std::uint32_t shared = next;
  put(image, shared, extents.all);
  next += extract::kExtentRecordBytes;
  fill_table(image, table, address_of(shared));
  for (const auto& [sprite, bytes] : extents.per_sprite) {
    if (sprite >= table.count) continue;
    put(image, next, bytes);
    put_word(image, table.entry_offset(sprite), address_of(next));
    next += extract::kExtentRecordBytes;
  }
}

void write_object_tables(assets::Bytes& image, const CartridgeBuilder& builder) {
  // Animation n maps to sprite n in both mode tables.
  for (std::size_t anim = 0; anim < extract::kAnimCountA; ++anim)
    image[extract::kAnimToSpriteA + anim] = static_cast<std::uint8_t>(anim);
  for (std::size_t anim = 0; anim < extract::kAnimCountB; ++anim)
    image[extract::kAnimToSpriteB + anim] = static_cast<std::uint8_t>(anim);

  // All three tables share one cursor, so hitbox A records come first, then hitbox B, then draw
  // records, with no gaps.
  std::uint32_t next_record = kExtentRecords;
  write_extent_table(image, extract::kHitboxPointersA, builder.hitbox_a, next_record);
  write_extent_table(image, extract::kHitboxPointersB, builder.hitbox_b, next_record);
  write_extent_table(image, extract::kDrawPointers, builder.draw, next_record);

  // One mapping of two sprites for every object sprite (the first 16 pixels up), one for every
  // player frame.
  put(image, kMappingBlob, {0xF0, 0xF8, 0x00, 0x00, 0xF0, 0x00, 0x02, 0x20, 0x80});
  // Every object mapping pointer in both sets leads to the same blob.
  fill_table(image, extract::kMappingPointersA, address_of(kMappingBlob));
  fill_table(image, extract::kMappingPointersB, address_of(kMappingBlob));
  put(image, kPlayerMappingBlob, {0xF0, 0xF8, 0x00, 0x00, 0xF0, 0x00, 0x01, 0x00, 0x80});
  // This table gets the offset value itself as its word, not address_of it.
  fill_table(image, extract::kPlayerMappingPointers, static_cast<std::uint16_t>(kPlayerMappingBlob));

  // Two boss routines, then a word outside the window ends the list.
  put_word(image, extract::kBossAnimHandlers.entry_offset(0), address_of(kBossAnimRoutines));
  // The second routine sits 0x100 past the first, still inside bank 2.
  put_word(image, extract::kBossAnimHandlers.entry_offset(1), address_of(kBossAnimRoutines + 0x100));

  // Behaviour routines: every fourth animation runs one that stores two type values and
  // dispatches to two sub-states; the others a bare return.
  put(image, kInertRoutine, {0xC9});
  put(image, kTypedRoutine, {0x3E, 0x05, 0xE0, 0xE2, 0xEF, 0x10, 0x42, 0x20, 0x42, 0xC9});
  put(image, kTypedRoutine + 0x10, {0x3E, 0x07, 0xE0, 0xE2, 0xC9});
  put(image, kTypedRoutine + 0x20, {0xC9});
  for (const PointerTable* table : {&extract::kBehaviourHandlersA, &extract::kBehaviourHandlersB}) {
    for (std::size_t anim = 0; anim < table->count; ++anim) {
      // Animations 0, 4, 8 and so on get the typed routine; for example, animation 5 gets the bare
      // return.
      put_word(image, table->entry_offset(anim), address_of(anim % 4 == 0 ? kTypedRoutine : kInertRoutine));
    }
  }

  // A boss record with an origin marker between two cells.
  put(image, kBossOamRecord, {0xF0, 0xF8, 0x10, 0x00, 0x88, 0x04, 0xF0, 0x00, 0x11, 0x20, 0x80});
  // Every boss OAM pointer leads to the one record.
  fill_table(image, extract::kBossOamPointers, address_of(kBossOamRecord));
}

// Nine boss definitions with 0, 1 or 2 sub-objects.
void write_boss_spawns(assets::Bytes& image) {
  // Definition j has j % 3 sub-objects, so 0, 1, 2, 0, and so on. Its spawn record is {count, 2 +
  // j, 0x20 + j}; j = 4 gives {1, 6, 0x24}. Its 18 object bytes are j * 18 + k, so j = 1 holds
  // 18..35. Only 18 * count sub-object bytes are written, each 0x80 + j * 36 + k cut to 8 bits; j
  // = 4, k = 0 gives 272, stored as 16.
  for (std::uint8_t j = 0; j < extract::kBossSpawnPointers.count; ++j) {
    const std::uint8_t count = j % 3;
    const std::uint32_t record = kBossSpawnRecords + 4u * j;
    put(image, record, {count, static_cast<std::uint8_t>(2 + j), static_cast<std::uint8_t>(0x20 + j)});
    put_word(image, extract::kBossSpawnPointers.entry_offset(j), address_of(record));
    const std::uint32_t object = kBossObjects + 18u * j;
    for (std::uint32_t k = 0; k < 18; ++k) image[object + k] = static_cast<std::uint8_t>(j * 18 + k);
    put_word(image, extract::kBossObjectPointers.entry_offset(j), address_of(object));
    const std::uint32_t subs = kBossSubObjects + 36u * j;
    for (std::uint32_t k = 0; k < 18u * count; ++k)
      image[subs + k] = static_cast<std::uint8_t>(0x80 + j * 36 + k);
    put_word(image, extract::kBossSubObjectPointers.entry_offset(j), address_of(subs));
  }
}

// Seven tileset swaps: background tiles of bank 0x1C, object tiles of bank 0x1E, metatiles of
// Level_TileMaps 22..28.
void write_scene_tilesets(assets::Bytes& image) {
  // Swap i takes 2 bank bytes at kSceneTilesetBanks + 2i. Its background tiles start at 0x4000 +
  // 0x600i, its object tiles at 0x5800 + 0x400i, and its metatiles at tile map 21 + i. For i = 1
  // these are 0x4600, 0x5C00 and 0x4000 + 22 * kLevelTileMapBytes.
  for (std::size_t i = 0; i < extract::kSceneTilesetCount; ++i) {
    put(image, static_cast<std::uint32_t>(extract::kSceneTilesetBanks + 2 * i), {0x1C, 0x1E});
    put_word(image, extract::kSceneTilesetBgTiles.entry_offset(i),
             static_cast<std::uint16_t>(0x4000 + 0x600 * i));
    put_word(image, extract::kSceneTilesetObjTiles.entry_offset(i),
             static_cast<std::uint16_t>(0x5800 + 0x400 * i));
    put_word(image, extract::kSceneTilesetMetatiles.entry_offset(i),
             static_cast<std::uint16_t>(0x4000 + (21 + i) * extract::kLevelTileMapBytes));
  }
}

// Script 1 of the scene scripts transfers 0x400 tile bytes of bank 0x1E from 0x6000.
void write_scene_scripts(assets::Bytes& image) {
  // Entry 1 of the table, 2 bytes per entry, holds the little-endian word 0x4165.
  put(image, extract::kSceneScriptTable + 2, {0x65, 0x41});
  put(image, extract::kSceneScriptTable + 0x40, {0xB3, 0x1E, 0x00, 0x60, 0xFF});
}

void write_overworld(assets::Bytes& image) {
  // Route patch streams and cursor pose records are written first.
  write_map_patches(image);
  // One walk stream of two steps; every other walk entry is unused.
  fill_table(image, extract::kWalkStreamPointers, 0xFFFF);
  put(image, kWalkStream, {0x01, 0x10, 0x02, 0x08, 0x00, 0x00});
  put_word(image, extract::kWalkStreamPointers.entry_offset(0), address_of(kWalkStream));
  // The node records stay zero; the 8 bytes after them must not look like one more.
  image[extract::kNodeRecordsEnd + 6] = 0x01;
}

// seed counts blobs in table order from 1 and goes up for every blob, including kinds that get no
// bytes, so each blob's content depends on its position. For example, the third blob gets {3, 4,
// 0xFF} if it is an FF table. It gets {0x13, 0x20, 0x30, 0xFF, 0, 0, 0xFF, 0, 0} if it is a sprite
// list. Blobs of any other kind keep their pattern or zero bytes.
void write_castle_blobs(assets::Bytes& image) {
  std::uint8_t seed = 1;
  for (const auto& blob : extract::kCastleScriptBlobs) {
    const std::uint32_t start = banked_offset(blob.bank, blob.start);
    if (blob.kind == extract::BlobKind::FfTable) {
      put(image, start, {seed, static_cast<std::uint8_t>(seed + 1), 0xFF});
    } else if (blob.kind == extract::BlobKind::SpriteList) {
      put(image, start, {static_cast<std::uint8_t>(0x10 + seed), 0x20, 0x30, 0xFF, 0, 0, 0xFF, 0, 0});
    }
    ++seed;
  }
}

void write_home_tables(assets::Bytes& image) {
  for (std::uint8_t i = 0; i < 20; ++i)
    image[extract::kHudTemplate + i] = static_cast<std::uint8_t>(0x70 + i);
  put(image, extract::kCreditsText, {0x01, 0x02, 0x03, extract::kCreditsEnd});
  const std::uint32_t arena = extract::kLevelDataOffsets[kSyntheticArenaLevel];
  // The arena layout entry points at the same layout stream that write_levels puts at the
  // synthetic arena level's data offset.
  put_word(image, extract::kArenaLayoutPointers.entry_offset(extract::kArenaLayoutEntry), address_of(arena));
}

// Writes each level's header, secret entry, config bytes, graphics entries, layout stream, screen
// maps and spawn stream. Spawn streams are packed one after another from kSpawnStreams, and each
// stream ends with 0xFF. A level with two packs uses 7 bytes, so the next level's pointer lands 7
// bytes later.
void write_levels(assets::Bytes& image, const CartridgeBuilder& builder) {
  std::uint32_t next_stream = kSpawnStreams;
  for (std::size_t l = 0; l < extract::kLevelCount; ++l) {
    const SyntheticLevel& level = builder.levels[l];
    const auto header = level.header.bytes();
    // The header is 20 bytes from SyntheticLevelHeader::bytes, placed kLevelHeaderBytes apart.
    put(image, static_cast<std::uint32_t>(extract::kLevelHeaders + extract::kLevelHeaderBytes * l), header);
    const std::array<std::uint16_t, 4>& secret = level.secret_entry;
    for (std::size_t w = 0; w < secret.size(); ++w) {
      put_word(image,
               static_cast<std::uint32_t>(extract::kSecretEntries + extract::kSecretEntryBytes * l + 2 * w),
               secret[w]);
    }
    image[extract::kTileAnimConfig + l] = level.tile_anim;
    image[extract::kLevelGfxConfig + l] = level.gfx_config;
    image[extract::kLevelPropertyUnknown + l] = level.properties[0];
    image[extract::kLevelPropertyScroll + l] = level.properties[1];
    image[extract::kLevelPropertySpace + l] = level.properties[2];
    for (const auto& [table, entry] : {std::pair{extract::kTilesetGfxTable, level.tileset_gfx},
                                       std::pair{extract::kEnemyGfxTable, level.enemy_gfx}}) {
      // Each entry is written as 4 bytes: the bank, a zero byte, then the address low byte first.
      const auto at = static_cast<std::uint32_t>(table + extract::kGfxTableEntryBytes * l);
      put(image, at, {entry.bank, 0x00});
      put_word(image, at + 2, entry.address);
    }

    // A stream set on the level is written verbatim, which lets a test write bytes
    // encode_level_rle would never produce; otherwise the decoded layout is encoded here.
    const assets::Bytes stream = level.layout_stream ? *level.layout_stream : encode_level_rle(level.layout);
    put(image, extract::kLevelDataOffsets[l], stream);

    // The screen maps of the level's data bank, at its layout index.
    const std::uint8_t bank = level.header.data_bank;
    // With the default headers, the low nibble is synthetic_layout_index(l), so levels that share
    // a data bank write their maps to separate slots. A test that changes the nibble can make two
    // levels write the same slot.
    const std::uint8_t layout_index = level.header.layout_and_scene & 0x0F;
    // Every level in a bank rewrites the same two pointer words with the same values.
    put_word(image, banked_offset(bank, extract::kEdgeMapPointer), kEdgeMaps);
    put_word(image, banked_offset(bank, extract::kSceneMapPointer), kSceneMaps);
    put(image,
        static_cast<std::uint32_t>(banked_offset(bank, kEdgeMaps) + extract::kScreenMapBytes * layout_index),
        level.edge_map);
    put(image,
        static_cast<std::uint32_t>(banked_offset(bank, kSceneMaps) + extract::kScreenMapBytes * layout_index),
        level.scene_map);

    put_word(image, extract::kSpawnStreamPointers.entry_offset(l), address_of(next_stream));
    for (const SpawnPack& pack : level.spawn_packs) {
      put(image, next_stream, pack);
      next_stream += 3;
    }
    // The terminator is written even for a level without packs, so every stream ends with 0xFF.
    image[next_stream++] = 0xFF;
  }
}

// A graphics table entry naming block `offset`.
GraphicsEntry entry_for(std::uint32_t offset) {
  return {bank_of(offset), address_of(offset)};
}

// The blocks whose label begins with `prefix`, in table order.
std::vector<std::uint32_t> blocks_named(std::string_view prefix) {
  std::vector<std::uint32_t> offsets;
  for (const auto& row : extract::graphics_labels()) {
    if (row.label.starts_with(prefix)) offsets.push_back(row.offset);
  }
  return offsets;
}

SyntheticLevel default_level(std::size_t l) {
  // Static, so the label table is scanned only once, on the first call.
  static const std::vector<std::uint32_t> tilesets = blocks_named("GFX_Tileset");
  static const std::vector<std::uint32_t> enemies = blocks_named("GFX_Enemies");
  const auto index = static_cast<std::uint8_t>(l);
  SyntheticLevel level;
  SyntheticLevelHeader& h = level.header;
  h.start_y = 96;
  // For example, level 3 gets start_x 64, level_number 3, music_track 4, secret entry {112, 1048,
  // 100, 1064}, tile_anim 0xFF (odd level), gfx_config 0x30 and layout tile 0x5B.
  h.start_x = static_cast<std::uint16_t>(40 + 8 * l);
  h.camera_y = 72;
  h.camera_x = 80;
  h.unknown = {0x12, 0x34};
  h.level_number = index;
  // The tilemap address cycles through 24 maps, so level 24 reuses level 0's map.
  h.tilemap_address = static_cast<std::uint16_t>(0x4000 + (l % 24) * extract::kLevelTileMapBytes);
  h.data_bank = bank_of(extract::kLevelDataOffsets[l]);
  h.music_track = static_cast<std::uint8_t>(l % 8 + 1);
  h.palettes = {0xE4, 0xD0, 0x90};
  h.layout_and_scene = static_cast<std::uint8_t>(0x20 | synthetic_layout_index(l));
  h.time_limit = 0x03;
  level.secret_entry = {112, static_cast<std::uint16_t>(1024 + 8 * l), 100,
                        static_cast<std::uint16_t>(1040 + 8 * l)};
  level.tile_anim = l % 2 == 0 ? 0x2F : 0xFF;
  level.gfx_config = static_cast<std::uint8_t>((l % 16) << 4 | l % 3);
  // Only level 20 gets the scroll property set.
  level.properties = {0, static_cast<std::uint8_t>(l == 20 ? 1 : 0), 0};
  level.tileset_gfx = entry_for(tilesets[l % tilesets.size()]);
  level.enemy_gfx = entry_for(enemies[l % enemies.size()]);
  level.layout = layout_bytes(static_cast<std::uint8_t>(0x58 + l));
  // Mode A levels (0..9) know 96 animations, mode B levels 112.
  const std::uint8_t first_anim = l < 10 ? 0x2A : 0x6A;
  // The first pack's animation depends on the level's mode. The second pack always uses 0x47 and
  // sets easy_skip.
  level.spawn_packs = {spawn_pack(0x208, 0x50, first_anim, false), spawn_pack(0xF28, 0x118, 0x47, true)};
  level.edge_map = assets::Bytes(extract::kScreenMapBytes, 0);
  level.edge_map[0] = 0x01;  // left edge of the first screen locked
  level.scene_map = assets::Bytes(extract::kScreenMapBytes, 0);
  return level;
}

}  // namespace

// Packs three bytes. In a, bits 0..3 hold x bits 8..11, bit 4 holds anim bit 6 and bits 5..7 hold
// anim bits 3..5. In b, bits 0..4 hold x bits 3..7 and bits 5..7 hold anim bits 0..2. In c, bits
// 0..6 hold y >> 3 and bit 7 holds easy_skip. x 0x208, y 0x50, anim 0x2A gives {0xA2, 0x41, 0x0A}.
SpawnPack spawn_pack(std::uint16_t x, std::uint16_t y, std::uint8_t anim, bool easy_skip) {
  const auto a =
      static_cast<std::uint8_t>(((x >> 8) & 0x0F) | ((anim >> 6) & 1) << 4 | ((anim >> 3) & 7) << 5);
  const auto b = static_cast<std::uint8_t>(((x & 0xFF) >> 3) | (anim & 7) << 5);
  const auto c = static_cast<std::uint8_t>(((y >> 3) & 0x7F) | (easy_skip ? 0x80 : 0x00));
  return {a, b, c};
}

// A lone byte is copied as it is. A run of 2 to 257 equal bytes becomes 0x80 | value followed by
// run - 1. For example, {5, 5, 5, 7} becomes {0x85, 0x02, 0x07}. Longer runs split: 300 equal
// bytes become a 257-run (count byte 0x00) and a 43-run (count byte 0x2A). Empty input gives empty
// output.
assets::Bytes encode_level_rle(std::span<const std::uint8_t> decoded) {
  assets::Bytes encoded;
  std::size_t at = 0;
  while (at < decoded.size()) {
    const std::uint8_t value = decoded[at];
    std::size_t run = 1;
    while (at + run < decoded.size() && decoded[at + run] == value && run < 257) ++run;
    if (run == 1) {
      encoded.push_back(value);
    } else {
      encoded.push_back(static_cast<std::uint8_t>(0x80 | value));
      encoded.push_back(static_cast<std::uint8_t>((run - 1) & 0xFF));  // 256 more is written 0
    }
    at += run;
  }
  return encoded;
}

std::array<std::uint8_t, 20> SyntheticLevelHeader::bytes() const {
  const auto lo = [](std::uint16_t w) { return static_cast<std::uint8_t>(w & 0xFF); };
  const auto hi = [](std::uint16_t w) { return static_cast<std::uint8_t>(w >> 8); };
  // Words are stored low byte first, in the field order the level headers use.
  return {lo(start_y),  hi(start_y),         lo(start_x),         hi(start_x),      lo(camera_y),
          hi(camera_y), lo(camera_x),        hi(camera_x),        unknown[0],       unknown[1],
          level_number, lo(tilemap_address), hi(tilemap_address), data_bank,        music_track,
          palettes[0],  palettes[1],         palettes[2],         layout_and_scene, time_limit};
}

// Counts the earlier levels whose data lies in the same bank, so the first level of a bank gets 0,
// the next one in that bank 1, and so on.
std::uint8_t synthetic_layout_index(std::size_t level) {
  const std::uint8_t bank = bank_of(extract::kLevelDataOffsets[level]);
  std::uint8_t index = 0;
  for (std::size_t before = 0; before < level; ++before) {
    if (bank_of(extract::kLevelDataOffsets[before]) == bank) ++index;
  }
  return index;
}

// Route patch n gets the 4-byte stream {n % 4, n / 4 % 4, 0x60 + n, 0xFF}; n = 6 gives {2, 1,
// 0x66, 0xFF}. Each cursor pose gets 8 bytes holding four cells of {0x40 + 4 * pose + cell, pose}.
// The return value is the first offset past the last route stream.
std::uint32_t write_map_patches(assets::Bytes& image) {
  for (std::uint8_t n = 0; n < extract::kRoutePatchPointers.count; ++n) {
    const std::uint32_t stream = kRoutePatchStreams + 4u * n;
    put(image, stream,
        {static_cast<std::uint8_t>(n % 4), static_cast<std::uint8_t>(n / 4 % 4),
         static_cast<std::uint8_t>(0x60 + n), 0xFF});
    put_word(image, extract::kRoutePatchPointers.entry_offset(n), address_of(stream));
  }
  for (std::uint8_t pose = 0; pose < extract::kCursorPosePointers.count; ++pose) {
    const std::uint32_t record = kCursorPoseRecords + 8u * pose;
    for (std::uint8_t cell = 0; cell < 4; ++cell) {
      put(image, record + 2u * cell, {static_cast<std::uint8_t>(0x40 + 4 * pose + cell), pose});
    }
    put_word(image, extract::kCursorPosePointers.entry_offset(pose), address_of(record));
  }
  return kRoutePatchStreams + 4u * extract::kRoutePatchPointers.count;
}

// The sum is cut to 8 bits: offset 0x10000 gives 0x01, and 0x10001 gives 0x08.
std::uint8_t synthetic_pattern_byte(std::uint32_t offset) {
  return static_cast<std::uint8_t>(offset * 7 + (offset >> 8) * 13 + (offset >> 16));
}

// Members are initialised in declaration order, so hashing the moved-in image needs image declared
// before sha1, and sha1 before allow_list.
SyntheticCartridge::SyntheticCartridge(assets::Bytes bytes)
    : image(std::move(bytes)),
      sha1(platform::sha1_hex(image)),
      allow_list{{{.key = "ue-v1.0",
                   .title = "Orvan Isle 2",
                   .sha1 = sha1,
                   .revision = extract::kSupportedRevision,
                   .size = image.size()}}} {}

CartridgeBuilder::CartridgeBuilder() {
  for (std::size_t l = 0; l < levels.size(); ++l) levels[l] = default_level(l);
}

// Overrides are only recorded here. build applies them in call order after all default content, so
// a later override of the same entry wins.
CartridgeBuilder& CartridgeBuilder::pointer(const extract::PointerTable& table, std::size_t index,
                                            std::uint16_t word) {
  pointers.push_back({table, index, word});
  return *this;
}

// Raw patches are applied after every pointer override and may extend the image past its size.
CartridgeBuilder& CartridgeBuilder::patch(std::uint32_t offset, assets::Bytes bytes) {
  patches.push_back({offset, std::move(bytes)});
  return *this;
}

SyntheticCartridge CartridgeBuilder::build() const {
  assets::Bytes image(extract::kCartridgeBytes, 0);
  for (const auto& [start, end] : kPatternRanges) {
    for (std::uint32_t offset = start; offset < end; ++offset) image[offset] = synthetic_pattern_byte(offset);
  }
  write_home_tables(image);
  write_scene_tilesets(image);
  write_scene_scripts(image);
  write_object_tables(image, *this);
  write_boss_spawns(image);
  write_overworld(image);
  write_castle_blobs(image);
  write_levels(image, *this);
  for (const PointerPatch& p : pointers) put_word(image, p.table.entry_offset(p.index), p.word);
  for (const RawPatch& p : patches) {
    if (p.offset + p.bytes.size() > image.size()) image.resize(p.offset + p.bytes.size(), 0);
    put(image, p.offset, p.bytes);
  }
  // The final resize also cuts any patch bytes that lie beyond length, or pads with zeros up to
  // it.
  image.resize(length, 0);
  return SyntheticCartridge(std::move(image));
}

}  // namespace orv2::test
