#pragma once

// Each level's colour graphics, palettes, attribute tables, metatiles, layout and spawns, and the
// object sprite mappings that groups of levels share.

#include <cstdint>
#include <vector>

#include "core/level_docs/metatile_table.hpp"
#include "core/level_docs/spawn_record.hpp"
#include "vivid/bundle.hpp"
#include "vivid/sprite_lists.hpp"
#include "vivid/vivid_error.hpp"

namespace orv2::vivid {

inline constexpr std::size_t kLevelTileBlockBytes = 4096;  // tile data 0x8800-0x97FF
inline constexpr std::size_t kLevelLayoutBytes = 0x3000;
inline constexpr std::size_t kStatusRowTiles = 20;

struct LevelPresentation {
  Bytes tiles;                                   // 4096: first tile bank, 0x8800-0x97FF, from four pieces
  Bytes tiles_bank1;                             // 4096: second tile bank, 0x8800-0x97FF
  Bytes tile_attrs;                              // 256: bank 0x21 at 0x4000 + 256L, attribute per tile number
  Bytes bg_palettes;                             // 64: bank 0x26 at 0x4000 + 64L, background palette RAM
  Bytes obj_palettes;                            // 64: bank 0x26 at 0x5000 + 64L, object palette RAM
  Bytes status_row_attrs;                        // 20: attribute of each status-bar tile, by column
  level_docs::MetatileTable metatiles;           // 128 metatiles from the header's bank-8 address
  Bytes layout;                                  // 0x3000 metatile numbers 0..127
  std::vector<level_docs::SpawnRecord> spawns;   // the level's unpacked spawn stream
  std::size_t mapping_set = 0;                   // index into Presentation::sprite_mapping_sets
  bool player_variant = false;                   // any of bits 1-3 of the level's configuration byte

  friend bool operator==(const LevelPresentation&, const LevelPresentation&) = default;
};

// The shared object mapping sets, in order of first use: (bank, kind, set), kind 0 for levels
// 0-9 (table 0x40B1, 168 mappings) and 1 for the rest (table 0x4F11, 228 mappings).
struct SharedMappingSet {
  std::uint8_t bank = 0;
  std::uint8_t kind = 0;
  SpriteMappingSet set;
};

struct LevelPresentations {
  std::vector<LevelPresentation> levels;      // 32, level 0 first
  std::vector<SharedMappingSet> mapping_sets;  // the work list, in order of first use
};

// The record of level 0..31, with mapping_set left 0.
VividResult<LevelPresentation> build_level_presentation(const Bundle& bundle, std::size_t level);

// The 32 records and the mapping sets they share.
VividResult<LevelPresentations> build_level_presentations(const Bundle& bundle);

// The 0x3000 layout bytes of layout `number` (0..15) of bank `bank`. The stream has no end
// marker: a byte v below 0x80 is one metatile, v >= 0x80 is v & 0x7F followed by (count byte, 0
// meaning 256) more copies; decoding stops when 0x3000 bytes are made, clipping a last run.
VividResult<Bytes> decode_level_layout(const Bundle& bundle, std::uint8_t bank, std::uint8_t number);

}  // namespace orv2::vivid
