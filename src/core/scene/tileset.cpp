/*
 * Reads and writes the tilesets document and applies one swap to the level's tile buffers and
 * metatile table. The reader fills every field through required keys and skips unknown ones,
 * checking no lengths and no schema. apply_tileset_swap makes all its checks and builds the new
 * metatile table before its first write, so a refused swap changes nothing. Its writes then go
 * extra_8e80, background tiles, object tiles, the mirror into block B, and the table last.
 */
#include "core/scene/tileset.hpp"

#include <algorithm>
#include <utility>

#include "core/scene/tile_blocks.hpp"

namespace orv2::scene {

using json::Node;
using json::RecordReader;
using json::UnknownKeys;

json::JsonResult<void> read_json(const Node& node, TilesetEntry& out) {
  RecordReader r(node, UnknownKeys::Skip);
  r.required("index", out.index);
  r.required("bg_bank", out.bg_bank);
  r.required("bg_addr", out.bg_addr);
  r.required("obj_bank", out.obj_bank);
  r.required("obj_addr", out.obj_addr);
  r.required("map_index", out.map_index);
  r.required("map_label", out.map_label);
  r.required("bg_tiles", out.bg_tiles);
  r.required("obj_tiles", out.obj_tiles);
  r.required("metatiles", out.metatiles);
  return r.finish();
}

json::JsonResult<void> read_json(const Node& node, Tilesets& out) {
  RecordReader r(node, UnknownKeys::Skip);
  r.required("schema", out.schema);
  r.required("notes", out.notes);
  r.required("extra_8e80", out.extra_8e80);
  r.required("entries", out.entries);
  return r.finish();
}

json::Value write_json(const TilesetEntry& entry) {
  json::Value v = json::Value::object();
  v["index"] = entry.index;
  v["bg_bank"] = entry.bg_bank;
  v["bg_addr"] = entry.bg_addr;
  v["obj_bank"] = entry.obj_bank;
  v["obj_addr"] = entry.obj_addr;
  v["map_index"] = entry.map_index;
  v["map_label"] = entry.map_label;
  v["bg_tiles"] = entry.bg_tiles;
  v["obj_tiles"] = entry.obj_tiles;
  v["metatiles"] = entry.metatiles;
  return v;
}

json::Value write_json(const Tilesets& tilesets) {
  json::Value v = json::Value::object();
  v["schema"] = tilesets.schema;
  v["notes"] = tilesets.notes;
  v["extra_8e80"] = tilesets.extra_8e80;
  v["entries"] = json::write_list(tilesets.entries);
  return v;
}

std::expected<Tilesets, std::string> parse_tilesets(std::string_view text) {
  auto read = json::read_document<Tilesets>(text);
  // The prefix names the document, because the reader's message gives only a path inside it.
  if (!read) return std::unexpected("tilesets.json: " + read.error().message);
  return std::move(*read);
}

namespace {

// Where a swap writes, as console tile memory addresses, and the lengths it needs.
constexpr std::uint16_t kExtraAddress = 0x8E80;
// End addresses: 0x8E80 + 80 = 0x8ED0, 0x9200 + 1536 = 0x9800 (the end of block A), and 0x8B00 +
// 1024 = 0x8F00.
constexpr std::size_t kExtraBytes = 80;
constexpr std::uint16_t kBgAddress = 0x9200;
constexpr std::size_t kBgBytes = 1536;
constexpr std::uint16_t kObjAddress = 0x8B00;
constexpr std::size_t kObjBytes = 1024;
// Block A's first 2048 bytes (0x8800..0x8FFF) are shared with the object space of block B.
constexpr std::size_t kSharedBytes = 2048;

// Writes at offset address - block_base, for example 0x9200 - 0x8800 = 0xA00 in block A. It makes
// no checks of its own; apply_tileset_swap checks the lengths before calling it.
void copy_to(std::span<std::uint8_t> block, std::uint16_t block_base, std::uint16_t address,
             std::span<const std::uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), block.begin() + (address - block_base));
}

}  // namespace

bool apply_tileset_swap(const Tilesets& tilesets, std::uint8_t swap_index, std::span<std::uint8_t> block_a,
                        std::optional<std::span<std::uint8_t>> block_b,
                        level_docs::MetatileTable& metatiles) {
  // This check comes before any lookup, so an empty Tilesets, whose extra_8e80 holds 0 bytes,
  // swaps nothing.
  if (block_a.size() < kTileBlockBytes || tilesets.extra_8e80.size() != kExtraBytes) return false;
  const auto entry = std::find_if(tilesets.entries.begin(), tilesets.entries.end(),
                                  [&](const TilesetEntry& e) { return e.index == swap_index; });
  // Only the first entry of an index counts, even when a later one would pass the tests.
  if (entry == tilesets.entries.end()) return false;
  if (entry->bg_tiles.size() != kBgBytes || entry->obj_tiles.size() != kObjBytes) return false;
  // The table is built before the copies, so metatile bytes that from_bytes rejects stop the swap
  // with the buffers untouched.
  auto table = level_docs::MetatileTable::from_bytes(entry->metatiles);
  if (!table) return false;
  copy_to(block_a, kTileBlockABase, kExtraAddress, tilesets.extra_8e80);
  copy_to(block_a, kTileBlockABase, kBgAddress, entry->bg_tiles);
  // 1024 bytes from 0x8B00 run over 0x8E80..0x8EFF too, as the game's own swap does.
  copy_to(block_a, kTileBlockABase, kObjAddress, entry->obj_tiles);
  if (block_b && block_b->size() >= kTileBlockBytes) {
    // Block A's 0x8800..0x8FFF lands in block B at offset 0x800. A block B under 4096 bytes is
    // skipped, and the swap still succeeds.
    copy_to(*block_b, kTileBlockBBase, kTileBlockABase, block_a.first(kSharedBytes));
  }
  metatiles = *std::move(table);
  return true;
}

}  // namespace orv2::scene
