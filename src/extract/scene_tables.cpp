/*
 * Reads the scene and overworld tables out of the cartridge image; each builder returns either its
 * result or the text of the first failure. Every read goes through rom_slice or read_rom_word, so
 * a short image yields an error message rather than an out-of-range access. Pointers are 16-bit
 * words read from tables, checked against the $4000-$7FFF bank window where needed, and turned
 * into image offsets by banked_offset before the bytes behind them are copied.
 */
#include "extract/scene_tables.hpp"

#include <algorithm>
#include <optional>
#include <tuple>

#include <fmt/format.h>

#include "extract/cartridge_map.hpp"
#include "extract/level_rle.hpp"
#include "extract/level_tilemap.hpp"
#include "extract/rom_reads.hpp"

namespace orv2::extract {
namespace {

// Byte counts copied for each tileset entry; they equal the copy sizes the notes give for $9200
// and $8B00.
constexpr std::size_t kBgTilesBytes = 0x600;
constexpr std::size_t kObjTilesBytes = 0x400;
// The 80-byte block copied to $8E80 for every entry. It is read once, after the entries, rather
// than once per entry.
constexpr std::uint32_t kExtra8E80 = 0x1F800;  // bank 7, 0x7800
constexpr std::size_t kExtra8E80Bytes = 80;
constexpr std::size_t kBossRecordBytes = 3;  // count, hits, sprite
constexpr std::size_t kBossObjectBytes = 18;
constexpr std::size_t kMapNodeBytes = 130;
constexpr std::size_t kMapMaskBytes = 42;
// At most 512 two-byte pairs are scanned in a walk stream before it counts as unterminated.
constexpr std::size_t kWalkPairsMax = 512;
// A walk pointer with this value has no stream and is skipped.
constexpr std::uint16_t kNoWalk = 0xFFFF;

// The two notes of "scenes/tilesets.json".
const std::vector<std::string>& tileset_notes() {
  // A function-local static, built on the first call and shared by every later call. The test pins
  // the first note at 392 characters.
  static const std::vector<std::string> notes{
      "The scene opcode's handler at $25AF swaps a level's graphics and metatile definitions in place. For "
      "entry i "
      "it copies bank 7 $7800 to $8E80 (0x50 bytes, the same for every entry), the bg tiles ($268B[i*2], "
      "$2699[i*4]) to $9200 (0x600 bytes), the obj tiles ($268B[i*2+1], $2699[i*4+2]) to $8B00 (0x400 bytes, "
      "past "
      "the 0x380-byte enemy region into the $8E80 block) and $26B5[i] to sMetatileMap.",
      "The copies land inside the $8800-$97FF tile block the port holds as levelNN.bgblock.bin ($8E80 = "
      "0x680, "
      "$9200 = 0xA00, $8B00 = 0x300), and the OBJ space $8000-$8FFF shares that VRAM ($8800-$8FFF = "
      "objblock.bin's "
      "high half), so applying a swap repatches both.",
  };
  return notes;
}

// Both helpers copy a bounds-checked slice. read_bytes keeps raw bytes for the tileset document,
// while bytes_json wraps them as a JSON array for the boss objects.
std::expected<std::vector<std::uint8_t>, std::string> read_bytes(std::span<const std::uint8_t> image,
                                                                 std::uint32_t offset, std::size_t length,
                                                                 std::string_view label) {
  const auto slice = rom_slice(image, offset, length, label);
  if (!slice) return std::unexpected(slice.error());
  return owned_bytes(*slice);
}

std::expected<json::Value, std::string> bytes_json(std::span<const std::uint8_t> image, std::uint32_t offset,
                                                   std::size_t length, std::string_view label) {
  const auto slice = rom_slice(image, offset, length, label);
  if (!slice) return std::unexpected(slice.error());
  return json::Value(owned_bytes(*slice));
}

}  // namespace

// Walks the seven entries in index order. Each entry needs two bank bytes, three pointer words
// inside the bank window, a map pointer that level_tilemap_index recognises, and three reads. The
// first failure ends the whole build and discards everything gathered so far.
std::expected<SceneTilesets, std::string> build_scene_tilesets(std::span<const std::uint8_t> image) {
  SceneTilesets out;
  for (std::uint8_t i = 0; i < kSceneTilesetCount; ++i) {
    // Two bank bytes per entry, so entry i is at kSceneTilesetBanks + 2i: entry 3 reads offsets +6
    // and +7.
    const auto banks = rom_slice(image, kSceneTilesetBanks + 2u * i, 2, "$268B");
    if (!banks) return std::unexpected(banks.error());
    const auto bg = read_rom_word(image, kSceneTilesetBgTiles.entry_offset(i));
    if (!bg) return std::unexpected(bg.error());
    const auto obj = read_rom_word(image, kSceneTilesetObjTiles.entry_offset(i));
    if (!obj) return std::unexpected(obj.error());
    const auto map = read_rom_word(image, kSceneTilesetMetatiles.entry_offset(i));
    if (!map) return std::unexpected(map.error());
    // All three words are checked before any is used as an address, so a value outside the window
    // fails with the entry's index rather than as a read error.
    if (!in_bank_window(*bg) || !in_bank_window(*obj) || !in_bank_window(*map)) {
      return std::unexpected(fmt::format("$25AF index {}: a source address is outside $4000-$7FFF", i));
    }
    const auto tilemap = level_tilemap_index(*map);
    if (!tilemap) return std::unexpected(tilemap.error());
    out.pairs.push_back({tilemap->number, i});

    scene::TilesetEntry entry;
    entry.index = i;
    entry.bg_bank = (*banks)[0];
    entry.bg_addr = *bg;
    entry.obj_bank = (*banks)[1];
    entry.obj_addr = *obj;
    entry.map_index = tilemap->number;
    entry.map_label = level_tilemap_label(tilemap->number);
    auto bg_tiles = read_bytes(image, banked_offset(entry.bg_bank, *bg), kBgTilesBytes, "bg tiles");
    if (!bg_tiles) return std::unexpected(bg_tiles.error());
    auto obj_tiles = read_bytes(image, banked_offset(entry.obj_bank, *obj), kObjTilesBytes, "obj tiles");
    if (!obj_tiles) return std::unexpected(obj_tiles.error());
    // The metatile map is read at the offset level_tilemap_index gives, not through a bank and the
    // raw word.
    auto metatiles = read_bytes(image, tilemap->offset, kLevelTileMapBytes, "metatiles");
    if (!metatiles) return std::unexpected(metatiles.error());
    entry.bg_tiles = std::move(*bg_tiles);
    entry.obj_tiles = std::move(*obj_tiles);
    entry.metatiles = std::move(*metatiles);
    out.document.entries.push_back(std::move(entry));
  }
  auto extra = read_bytes(image, kExtra8E80, kExtra8E80Bytes, "extra $8E80");
  if (!extra) return std::unexpected(extra.error());
  out.document.schema = "orv2-tilesets/1";
  out.document.notes = tileset_notes();
  out.document.extra_8e80 = std::move(*extra);
  return out;
}

std::expected<std::vector<std::uint8_t>, std::string> decode_arena_layout(
    std::span<const std::uint8_t> image) {
  // Only entry kArenaLayoutEntry of the pointer table is used; the error text calls it index 3 of
  // bank 19's table.
  const auto word = read_rom_word(image, kArenaLayoutPointers.entry_offset(kArenaLayoutEntry));
  if (!word) return std::unexpected(word.error());
  if (!in_bank_window(*word)) {
    return std::unexpected(fmt::format("$42F0[3] in bank 19 = ${:04X}, outside $4000-$7FFF", *word));
  }
  const std::uint32_t offset = banked_offset(kArenaLayoutPointers.bank, *word);
  // Only the start is checked. An offset equal to the image size passes and hands the decoder an
  // empty span, and the decoder alone decides where the stream ends in the rest of the image.
  if (offset > image.size())
    return std::unexpected(fmt::format("arena layout truncated at ROM ${:05X}", offset));
  return decompress_level_rle(image.subspan(offset));
}

std::expected<json::Value, std::string> build_boss_spawns(std::span<const std::uint8_t> image) {
  json::Value list = json::Value::array();
  for (std::uint8_t j = 0; j < kBossSpawnPointers.count; ++j) {
    const auto p = read_rom_word(image, kBossSpawnPointers.entry_offset(j));
    if (!p) return std::unexpected(p.error());
    const auto record =
        rom_slice(image, banked_offset(kBossSpawnPointers.bank, *p), kBossRecordBytes, "boss spawn");
    if (!record) return std::unexpected(record.error());
    const auto q = read_rom_word(image, kBossObjectPointers.entry_offset(j));
    if (!q) return std::unexpected(q.error());
    auto main_object =
        bytes_json(image, banked_offset(kBossObjectPointers.bank, *q), kBossObjectBytes, "boss obj0");
    if (!main_object) return std::unexpected(main_object.error());

    // The record's first byte is the sub-object count. With zero, the sub-object pointer table is
    // not read at all.
    const std::uint8_t count = (*record)[0];
    json::Value subs = json::Value::array();
    if (count > 0) {
      const auto r = read_rom_word(image, kBossSubObjectPointers.entry_offset(j));
      if (!r) return std::unexpected(r.error());
      for (std::uint32_t k = 0; k < count; ++k) {
        // Sub-objects lie back to back, 18 bytes apart, behind one pointer, so the third
        // sub-object starts 36 bytes in.
        auto sub = bytes_json(image, banked_offset(kBossSubObjectPointers.bank, *r) + kBossObjectBytes * k,
                              kBossObjectBytes, "boss sub-object");
        if (!sub) return std::unexpected(sub.error());
        subs.push_back(std::move(*sub));
      }
    }
    // Keys are set in ascending order; the test's dump shows them as count, def_index, hits,
    // obj0_def.
    json::Value v = json::Value::object();
    v["count"] = count;
    v["def_index"] = j;
    v["hits"] = (*record)[1];
    v["obj0_def"] = std::move(*main_object);
    v["sprite"] = (*record)[2];
    v["sub_obj_defs"] = std::move(subs);
    list.push_back(std::move(v));
  }
  return list;
}

std::expected<std::vector<std::uint8_t>, std::string> join_map_nodes(std::span<const std::uint8_t> image) {
  std::vector<std::uint8_t> out;
  // Three fixed tables are copied end to end in this order: 130 + 130 + 42 = 302 bytes.
  for (const auto& [offset, length, label] :
       {std::tuple{kMapNodes, kMapNodeBytes, "map nodes"}, std::tuple{kMapSlots, kMapNodeBytes, "map slots"},
        std::tuple{kMapMasks, kMapMaskBytes, "map masks"}}) {
    const auto slice = rom_slice(image, offset, length, label);
    if (!slice) return std::unexpected(slice.error());
    out.insert(out.end(), slice->begin(), slice->end());
  }
  return out;
}

std::expected<std::vector<std::uint8_t>, std::string> cut_walk_table(std::span<const std::uint8_t> image) {
  // The output always covers the pointer table up to kWalkTableEnd and grows to the furthest
  // stream end.
  std::uint32_t region_end = kWalkTableEnd;
  for (std::size_t k = 0; k < kWalkStreamPointers.count; ++k) {
    const auto p = read_rom_word(image, kWalkStreamPointers.entry_offset(k));
    if (!p) return std::unexpected(p.error());
    if (*p == kNoWalk) continue;
    const std::uint32_t start = banked_offset(kWalkStreamPointers.bank, *p);
    std::optional<std::uint32_t> zero;
    // Whole pairs, then the first byte of one more.
    for (std::uint32_t index = 0; index < 2 * kWalkPairsMax + 1; ++index) {
      const std::uint64_t at = std::uint64_t{start} + index;
      if (at >= image.size()) {
        return std::unexpected(fmt::format("walk stream at ${:04X} ran past the end of the ROM", *p));
      }
      if (image[at] == 0) {
        zero = static_cast<std::uint32_t>(at);
        break;
      }
    }
    if (!zero) return std::unexpected(fmt::format("walk stream at ${:04X} has no terminator", *p));
    // The region runs two bytes past the terminator. A stream at 0x61A3A whose first byte is zero
    // ends the region at 0x61A3C, and the test expects a file of 0x402 bytes.
    region_end = std::max(region_end, *zero + 2);
  }
  // zero + 2 can exceed the image when the terminator is one of its last bytes.
  if (region_end > image.size()) {
    return std::unexpected(fmt::format("walk stream region ends at ${:05X}, past the ROM", region_end));
  }
  // The copy starts at the pointer table itself, not at the first stream.
  return owned_bytes(image.subspan(kWalkStreamPointers.offset, region_end - kWalkStreamPointers.offset));
}

std::expected<std::vector<std::uint8_t>, std::string> read_node_records(std::span<const std::uint8_t> image) {
  const auto records =
      rom_slice(image, kNodeRecords, kNodeRecordCount * kNodeRecordBytes, "map node records");
  if (!records) return std::unexpected(records.error());
  // Every record inside the table must have bytes 6 and 7 both zero; one non-zero byte in any of
  // the 128 records fails the whole read.
  for (std::size_t r = 0; r < kNodeRecordCount; ++r) {
    const auto record = records->subspan(r * kNodeRecordBytes, kNodeRecordBytes);
    if (record[6] != 0 || record[7] != 0) {
      return std::unexpected(
          fmt::format("map node record at ${:05X}: bytes 6/7 are not zero inside the {}-node table",
                      kNodeRecords, kNodeRecordCount));
    }
  }
  const auto after = rom_slice(image, kNodeRecordsEnd, kNodeRecordBytes, "map node record past the table");
  if (!after) return std::unexpected(after.error());
  // The eight bytes after the table pass when either byte is non-zero. They are checked but not
  // returned.
  if ((*after)[6] == 0 && (*after)[7] == 0) {
    return std::unexpected(
        fmt::format("map node record table: node $80 at ${:05X} still looks like a record", kNodeRecordsEnd));
  }
  return owned_bytes(*records);
}

}  // namespace orv2::extract
