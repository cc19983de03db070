#pragma once

// The colour edition's render assets: every tile block, palette, attribute map, sprite list,
// layout and table the colour pictures need, decoded once from a bundle into owned records.
// Built whole or not at all, then only read: the desktop shares it as
// std::shared_ptr<const Presentation> with the session, whose player simulation holds a
// character's movement table (in its own shared pointer) for the length of a level.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/level_docs/metatile_table.hpp"
#include "vivid/arena_records.hpp"
#include "vivid/bundle.hpp"
#include "vivid/level_presentation.hpp"
#include "vivid/overworld_presentation.hpp"
#include "vivid/player_graphics.hpp"
#include "vivid/screen_presentation.hpp"
#include "vivid/sprite_lists.hpp"
#include "vivid/vivid_error.hpp"

namespace orv2::vivid {

inline constexpr std::size_t kMovementTableBytes = 484;
inline constexpr std::size_t kPaletteBlocksBytes = 4096;

// One character's movement curves, 484 bytes: bytes 0-483 (character 0) or 484-967 (character 1)
// of the bundle's movement, unchanged. Shared as the player simulation's character table.
using MovementTable = std::vector<std::uint8_t>;

struct Presentation {
  std::vector<LevelPresentation> levels;                  // 32, by level index
  std::array<PlayerGraphics, 4> players;                  // index character x 2 + variant
  std::vector<SpriteMappingSet> sprite_mapping_sets;      // object mappings shared by levels; four
  Bytes status_row_tiles;                                 // 20, bank 0x24 at 0x7C24: the status-bar row's tiles
  Bytes palette_blocks;                                   // 4096, bank 0x1D at 0x6680: 16 groups of four 64-byte blocks
  ScreenPresentation title;
  ScreenPresentation file_select;
  OverworldPresentation overworld;
  std::vector<ArenaRecord> arenas;                        // 7, keyed by level index
  std::vector<level_docs::MetatileTable> arena_metatiles; // 7, one per word of the bundle's arena_maps
  std::vector<Bytes> boss_oam_lists;                      // 118 boss sprite lists, each with its 0x80 end byte
  std::array<std::shared_ptr<const MovementTable>, 2> movement;  // character 0, then character 1
  std::map<std::uint8_t, Bytes> banks;                    // a copy of the bundle's 42 banks

  // Validates the bundle, then decodes every record; the first failing step's error ends it.
  // The bundle is only read.
  static VividResult<std::shared_ptr<const Presentation>> build(
      const Bundle& bundle, std::string_view supported_sha256 = SUPPORTED_VIVID_SHA256);

  // `length` bytes of a carried bank from banked address `address`, or none when the address is
  // below 0x4000, the bank is not carried, or the bytes run past the bank.
  std::optional<std::span<const std::uint8_t>> bank_slice(std::uint8_t bank, std::uint16_t address,
                                                          std::size_t length) const;

  // The record of a character (0 or 1; any other counts as 0) and a variant byte (non-zero is 1).
  const PlayerGraphics& player_graphics(std::uint8_t character, std::uint8_t variant) const;

  // The first arena whose key is `key`, or null.
  const ArenaRecord* arena_by_key(std::uint8_t key) const;
};

// The mapping set a level's objects are drawn with; empty when its index names no set.
std::span<const SpriteMapping> level_sprite_mappings(const Presentation& presentation, const LevelPresentation& level);

}  // namespace orv2::vivid
