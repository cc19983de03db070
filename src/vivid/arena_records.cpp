/*
 * Builds the colour edition's arena records from a bundle's banked data. Fixed tables give each
 * arena the bank addresses of its tiles, attribute map and background and object palette RAM, and
 * the readers copy those bytes out with bank_copy. Six arenas each take one map that serves every
 * key. Arena 24 takes three keyed maps: two alike, and a third with extra tile pieces and patched
 * palettes. build_arena_records reads the arenas in table order and then runs check_arena_palettes
 * over the result, so the first read failure or palette refusal fails the whole build.
 * read_arena_metatiles separately follows the bundle's arena_maps pointer words into bank 8.
 */
#include "vivid/arena_records.hpp"

#include <array>

#include <fmt/format.h>

#include "core/video/vqx.hpp"
#include "vivid/bank_read.hpp"

namespace orv2::vivid {
namespace {

constexpr std::uint8_t kArenaTileBank = 0x36;  // tiles, attribute maps, tile attributes
constexpr std::uint8_t kArenaPaletteBank = 0x26;
constexpr std::uint8_t kArenaMetatileBank = 8;
constexpr std::size_t kArenaAttrBytes = 576;  // 18 rows of 32

// Bank addresses of one attribute map and its two palette RAM images, plus the tile-map address
// that fixes first_row.
struct MapSource {
  std::uint16_t attrs;        // bank 0x36
  std::uint16_t map_address;  // tile-map address 0x9800-0x9BFF whose row is the first attribute row
  std::uint16_t bg;           // bank 0x26
  std::uint16_t obj;          // bank 0x26
};

// One arena's tile data and single map: tile_bytes bytes are copied from tiles and placed at
// tile_offset.
struct ArenaSource {
  std::uint8_t key;
  std::uint16_t tiles;  // bank 0x36
  std::size_t tile_bytes;
  std::uint64_t tile_offset;
  MapSource map;
  std::uint8_t player_variant;
};

// The six one-map arenas; arena 24 has its three keyed maps below.
//                                         key  tiles  bytes  offset  attrs   map     bg      obj    variant
constexpr std::array<ArenaSource, 6> kSimpleArenas = {{{5, 0x4000, 768, 0xB00, {0x5D50, 0x9860, 0x70DA, 0x711A}, 0},
                                                       {9, 0x5850, 1280, 0xB00, {0x65A0, 0x9840, 0x72DA, 0x731A}, 0},
                                                       {13, 0x4D50, 1024, 0xB00, {0x67B4, 0x9860, 0x735A, 0x739A}, 0},
                                                       {16, 0x4300, 768, 0xB00, {0x638C, 0x9860, 0x725A, 0x729A}, 0},
                                                       {19, 0x4950, 1024, 0xB00, {0x5F64, 0x9840, 0x715A, 0x719A}, 1},
                                                       {23, 0x4600, 848, 0xB00, {0x6178, 0x9840, 0x71DA, 0x721A}, 0}}};

// Arena 24's base record. Its map supplies the attributes and palettes shared by variant X, and
// map address 0x99C0 puts first_row at 14.
constexpr ArenaSource kArena24 = {24, 0x5150, 1792, 0x900, {0x69C8, 0x99C0, 0x73DA, 0x741A}, 0};
// Tile-map rows 10 to 13 read as attribute 3; the band ends exactly where X's attribute rows
// begin, at row 14.
constexpr std::pair<std::uint64_t, std::uint64_t> kArena24Band = {10, 14};
constexpr std::uint16_t kArena24TileAttrs = 0x7554;
struct PieceSource {
  std::uint16_t address;  // bank 0x36
  std::size_t length;
  std::uint64_t tile_offset;
};
// Z's extra tiles: 1024 bytes placed at 0x900, then 768 bytes at 0xD00.
constexpr std::array<PieceSource, 2> kArena24Pieces = {{{0x6C06, 1024, 0x900}, {0x7006, 768, 0xD00}}};

// Arena 24's third variant recolours a few palette entries (little-endian BGR555 words).
struct PalettePatch {
  bool objects;        // object palettes, else background
  std::size_t offset;  // byte in the 64-byte palette RAM
  std::array<std::uint8_t, 4> bytes;
  // How many bytes of `bytes` are written; 2 or 4 in the patches below.
  std::size_t length;
};
constexpr std::array<PalettePatch, 3> kArena24ZPatches = {{
    {true, 0x1C, {0xC8, 0x02}, 2},              // palette 3 colour 2 = 0x02C8
    {true, 0x3A, {0x5F, 0x13, 0xBF, 0x3A}, 4},  // palette 7 colours 1, 2 = 0x135F, 0x3ABF
    {false, 0x22, {0x33, 0x4A, 0xB0, 0x39}, 4}, // palette 4 colours 1, 2 = 0x4A33, 0x39B0
}};

// Copies the 576 attribute bytes and both palette RAM images. It returns the first copy's error as
// soon as one fails, so no partly filled map is returned.
VividResult<AttrMap> read_arena_attr_map(const Bundle& bundle, const MapSource& source) {
  AttrMap map;
  auto attrs = bank_copy(bundle, kArenaTileBank, source.attrs, kArenaAttrBytes);
  if (!attrs) return std::unexpected(attrs.error());
  auto bg = bank_copy(bundle, kArenaPaletteBank, source.bg, video::kVqxPaletteRamBytes);
  if (!bg) return std::unexpected(bg.error());
  auto obj = bank_copy(bundle, kArenaPaletteBank, source.obj, video::kVqxPaletteRamBytes);
  if (!obj) return std::unexpected(obj.error());
  map.attrs = std::move(*attrs);
  map.bg_palettes = std::move(*bg);
  map.obj_palettes = std::move(*obj);
  // Adding 0x6800 modulo 0x10000 is the same as subtracting 0x9800, giving the byte offset into
  // the tile map; dividing by 32 gives its row. For example, 0x9860 gives 0x60 / 32 = 3, and
  // 0x99C0 gives 0x1C0 / 32 = 14.
  map.first_row = ((std::uint32_t{source.map_address} + 0x6800) % 0x10000) / 32;
  return map;
}

// Builds a one-entry record whose entry has conditional 0, so entry_for returns this map for any
// key.
VividResult<ArenaRecord> simple_arena(const Bundle& bundle, const ArenaSource& source) {
  auto tiles = bank_copy(bundle, kArenaTileBank, source.tiles, source.tile_bytes);
  if (!tiles) return std::unexpected(tiles.error());
  auto map = read_arena_attr_map(bundle, source.map);
  if (!map) return std::unexpected(map.error());
  return ArenaRecord{std::move(*tiles), source.tile_offset, {ArenaEntry{0, 0, std::move(*map)}}, source.key,
                     source.player_variant};
}

VividResult<ArenaRecord> arena_24(const Bundle& bundle) {
  auto x = read_arena_attr_map(bundle, kArena24.map);
  if (!x) return std::unexpected(x.error());
  // The band is set on X before X is copied, so both the key-6 and key-7 entries carry it and Z
  // does not.
  x->band = kArena24Band;
  auto tile_attrs = bank_copy(bundle, kArenaTileBank, kArena24TileAttrs, 256);
  if (!tile_attrs) return std::unexpected(tile_attrs.error());
  x->tile_attrs = std::move(*tile_attrs);

  std::vector<TilePiece> pieces;
  for (const PieceSource& piece : kArena24Pieces) {
    auto bytes = bank_copy(bundle, kArenaTileBank, piece.address, piece.length);
    if (!bytes) return std::unexpected(bytes.error());
    pieces.push_back({std::move(*bytes), piece.tile_offset});
  }
  // Z starts with empty attrs and first_row 0, so attr_at gives none everywhere. Only its tile
  // attributes, pieces and palettes take effect.
  AttrMap z;
  z.bg_palettes = x->bg_palettes;
  z.obj_palettes = x->obj_palettes;
  z.tile_attrs = x->tile_attrs;
  z.pieces = std::move(pieces);
  for (const PalettePatch& patch : kArena24ZPatches) {
    Bytes& ram = patch.objects ? z.obj_palettes : z.bg_palettes;
    // Each patch writes length bytes at its offset; the furthest write ends at byte 0x3D, inside
    // the 64-byte palette RAM.
    std::copy_n(patch.bytes.begin(), patch.length, ram.begin() + static_cast<std::ptrdiff_t>(patch.offset));
  }

  auto tiles = bank_copy(bundle, kArenaTileBank, kArena24.tiles, kArena24.tile_bytes);
  if (!tiles) return std::unexpected(tiles.error());
  // X is copied for key 6 before X itself is moved into key 7's entry.
  AttrMap x_copy = *x;
  std::vector<ArenaEntry> entries;
  // All three entries are conditional, so any key other than 6, 7 or 8 finds no map.
  entries.push_back({1, 6, std::move(x_copy)});
  entries.push_back({1, 7, std::move(*x)});
  entries.push_back({1, 8, std::move(z)});
  return ArenaRecord{std::move(*tiles), kArena24.tile_offset, std::move(entries), kArena24.key,
                     kArena24.player_variant};
}

}  // namespace

std::optional<std::uint8_t> AttrMap::attr_at(std::uint64_t column, std::uint64_t row) const {
  // The band takes precedence over attrs; for example, with band [10, 14) and first_row 14, row 12
  // gives 3 and row 14 column 0 gives attrs[0].
  if (band && band->first <= row && row < band->second) return 3;
  if (row >= first_row) {
    // With first_row 3 and 576 bytes, row 20 column 31 is index 17 * 32 + 31 = 575, the last byte;
    // row 21 falls past the end and gives none.
    const std::uint64_t index = (row - first_row) * 32 + column;
    if (index < attrs.size()) return attrs[index];
  }
  return std::nullopt;
}

const AttrMap* ArenaRecord::entry_for(std::uint8_t wanted) const {
  for (const ArenaEntry& entry : entries) {
    // Entries are tried in order, and the first unconditional or matching one wins.
    if (entry.conditional != 1 || entry.key == wanted) return &entry.map;
  }
  return nullptr;
}

VividResult<std::vector<ArenaRecord>> build_arena_records(const Bundle& bundle) {
  std::vector<ArenaRecord> arenas;
  // The result holds the six simple arenas in table order, then arena 24, for kArenaCount (7) in
  // all.
  arenas.reserve(kArenaCount);
  for (const ArenaSource& source : kSimpleArenas) {
    auto arena = simple_arena(bundle, source);
    if (!arena) return std::unexpected(arena.error());
    arenas.push_back(std::move(*arena));
  }
  auto last = arena_24(bundle);
  if (!last) return std::unexpected(last.error());
  arenas.push_back(std::move(*last));

  // Palettes are checked only after every arena has been read, so a read error is reported in
  // preference to a palette refusal.
  if (auto checked = check_arena_palettes(arenas); !checked) return std::unexpected(checked.error());
  return arenas;
}

VividResult<void> check_arena_palettes(std::span<const ArenaRecord> arenas) {
  for (const ArenaRecord& arena : arenas) {
    for (const ArenaEntry& entry : arena.entries) {
      // Every entry is checked, so all three variants of arena 24 must parse.
      if (auto parsed = video::VqxPalettes::from_ram(entry.map.bg_palettes, entry.map.obj_palettes); !parsed) {
        // The key prints with a 0x prefix and two hex digits; for example, 24 prints as 0x18.
        return std::unexpected(VividError::invalid_bundle(
            fmt::format("arena {:#04x} palettes: {}", arena.key, parsed.error().message())));
      }
    }
  }
  return {};
}

VividResult<std::vector<level_docs::MetatileTable>> read_arena_metatiles(const Bundle& bundle) {
  std::vector<level_docs::MetatileTable> tables;
  tables.reserve(kArenaCount);
  for (std::size_t i = 0; i < kArenaCount; ++i) {
    // Arena i's word is at bytes 2i and 2i + 1, low byte first; the seventh arena's word is bytes
    // 12 and 13.
    const std::uint16_t address = le_word(bundle.arena_maps, 2 * i);
    // Addresses outside 0x4000..0x7E00, both ends allowed, are refused before anything is read.
    if (address < 0x4000 || address > 0x7E00) return invalid_pointer(kArenaMetatileBank, address);
    auto bytes = bank_read(bundle, kArenaMetatileBank, address, level_docs::kMetatileTableBytes);
    // A failed read is reported as an invalid bank-8 pointer rather than as the read's own error.
    if (!bytes) return invalid_pointer(kArenaMetatileBank, address);
    auto table = level_docs::MetatileTable::from_bytes(*bytes);
    // A table the parser refuses becomes an invalid-bundle error carrying the parser's text.
    if (!table) return std::unexpected(VividError::invalid_bundle(table.error()));
    tables.push_back(std::move(*table));
  }
  return tables;
}

}  // namespace orv2::vivid
