#pragma once

// "scenes/tilesets.json": the tileset swaps that a scene script's $6x opcode requests, and the
// swap itself over the level's tile buffers and metatile table.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/reader.hpp"
#include "core/level_docs/metatile_table.hpp"

namespace orv2::scene {

// One tileset swap. Only index and the three byte lists are used; the rest says where the
// importer found them.
struct TilesetEntry {
  std::uint8_t index = 0;               // swap number requested by the script
  std::uint8_t bg_bank = 0;             // ROM bank of bg_tiles
  std::uint16_t bg_addr = 0;            // banked address of bg_tiles
  std::uint8_t obj_bank = 0;            // ROM bank of obj_tiles
  std::uint16_t obj_addr = 0;           // banked address of obj_tiles
  std::uint8_t map_index = 0;           // number of the metatile table taken
  std::string map_label;                // label of that metatile table
  std::vector<std::uint8_t> bg_tiles;   // 1536 bytes for tile memory 0x9200..0x97FF
  std::vector<std::uint8_t> obj_tiles;  // 1024 bytes for tile memory from 0x8B00
  std::vector<std::uint8_t> metatiles;  // 512 bytes: 128 metatiles of 4 tile numbers

  bool operator==(const TilesetEntry&) const = default;
};

// The document. The lengths of the byte lists are tested only when a swap is requested.
struct Tilesets {
  std::string schema;                    // "orv2-tilesets/1", never compared
  std::vector<std::string> notes;        // paragraphs for a human reader
  std::vector<std::uint8_t> extra_8e80;  // 80 bytes for tile memory 0x8E80..0x8ECF
  std::vector<TilesetEntry> entries;

  bool operator==(const Tilesets&) const = default;
};

json::JsonResult<void> read_json(const json::Node& node, TilesetEntry& out);
json::JsonResult<void> read_json(const json::Node& node, Tilesets& out);
json::Value write_json(const TilesetEntry& entry);
json::Value write_json(const Tilesets& tilesets);

// Reads the document; the only failure is "tilesets.json: " and the reader's message.
std::expected<Tilesets, std::string> parse_tilesets(std::string_view text);

// Swap number `swap_index`: with block A of at least 4096 bytes and extra_8e80 of exactly 80
// bytes, the first entry of that index must have 1536 bg_tiles, 1024 obj_tiles and a metatile
// table of 512 bytes. Then extra_8e80, bg_tiles and obj_tiles are written into block A (in that
// order, so the object tiles cover 0x8E80..0x8EFF), block A's 0x8800..0x8FFF is copied into
// block B when B holds at least 4096 bytes, and the level's metatile table is replaced. Returns
// whether the swap was made; otherwise nothing changes.
bool apply_tileset_swap(const Tilesets& tilesets, std::uint8_t swap_index, std::span<std::uint8_t> block_a,
                        std::optional<std::span<std::uint8_t>> block_b, level_docs::MetatileTable& metatiles);

}  // namespace orv2::scene
