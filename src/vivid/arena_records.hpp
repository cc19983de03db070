#pragma once

// The arenas that the colour edition paints apart from the rest of their level while the level
// state marks the arena active: extra tiles, an attribute map and palettes, and in one arena three
// variants chosen by a key byte of the level state.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/level_docs/metatile_table.hpp"
#include "vivid/bundle.hpp"
#include "vivid/vivid_error.hpp"

namespace orv2::vivid {

inline constexpr std::size_t kArenaCount = 7;

// Tiles placed at an offset of the tile data area.
struct TilePiece {
  Bytes bytes;
  std::uint64_t tile_offset = 0;

  friend bool operator==(const TilePiece&, const TilePiece&) = default;
};

struct AttrMap {
  std::optional<std::pair<std::uint64_t, std::uint64_t>> band;  // tile-map rows [start, end) have attribute 3
  Bytes attrs;                                                  // rows of 32 attributes, the first for first_row
  Bytes bg_palettes;                                            // 64: background palette RAM
  Bytes obj_palettes;                                           // 64: object palette RAM
  std::vector<TilePiece> pieces;                                // further tiles placed at their offsets
  std::optional<Bytes> tile_attrs;                              // 256: an attribute per tile number
  std::uint64_t first_row = 0;                                  // tile-map row of the first attribute row

  // The attribute at a tile position: 3 inside the band, else the byte of attrs there, else none.
  // The column is not checked against 32; callers pass background-map tile coordinates 0..31.
  std::optional<std::uint8_t> attr_at(std::uint64_t column, std::uint64_t row) const;

  friend bool operator==(const AttrMap&, const AttrMap&) = default;
};

struct ArenaEntry {
  std::uint8_t conditional = 0;  // 0 serves every key, 1 only its own key
  std::uint8_t key = 0;          // read only when conditional is 1
  AttrMap map;

  friend bool operator==(const ArenaEntry&, const ArenaEntry&) = default;
};

struct ArenaRecord {
  Bytes tiles;                       // tile data placed at tile_offset
  std::uint64_t tile_offset = 0;     // within the tile data area, 0x000-0xBFF
  std::vector<ArenaEntry> entries;   // tried in order
  std::uint8_t key = 0;              // the arena's level index
  std::uint8_t player_variant = 0;   // 1 when the player is drawn with variant-1 graphics here

  // The map of the first entry that serves every key or has this key, or none.
  const AttrMap* entry_for(std::uint8_t key) const;

  friend bool operator==(const ArenaRecord&, const ArenaRecord&) = default;
};

// The seven arenas, levels 5, 9, 13, 16, 19, 23 and 24, with their palettes checked.
VividResult<std::vector<ArenaRecord>> build_arena_records(const Bundle& bundle);

// Every entry's palettes checked as palette RAM, arena by arena; a refusal is
// "arena {key:#04x} palettes: {the colour model's text}".
VividResult<void> check_arena_palettes(std::span<const ArenaRecord> arenas);

// The seven bank-8 metatile tables that the bundle's arena_maps words point to.
VividResult<std::vector<level_docs::MetatileTable>> read_arena_metatiles(const Bundle& bundle);

}  // namespace orv2::vivid
