#pragma once

// Each player character's own tiles and sprite mappings in the colour edition, in two variants:
// 0 for ordinary levels and screens, 1 where a level or an arena asks for it.

#include <cstdint>

#include "vivid/bundle.hpp"
#include "vivid/sprite_lists.hpp"
#include "vivid/vivid_error.hpp"

namespace orv2::vivid {

inline constexpr std::size_t kPlayerTileBlockBytes = 0x800;  // 128 tiles
inline constexpr std::uint16_t kPlayerMappingCount = 242;

struct PlayerGraphics {
  Bytes tiles_a;                // 0x800: bank 0x2A + character at 0x4200 (variant 0) or 0x5A00 (variant 1)
  Bytes tiles_b;                // 0x800: same bank at 0x5200 (variant 0) or 0x6200 (variant 1)
  Bytes tiles_shared;           // 0x800: same bank at 0x4A00 in both variants
  SpriteMappingSet mappings;    // 242 mappings of bank 0x2C + character, table 0x4000 or 0x6000

  friend bool operator==(const PlayerGraphics&, const PlayerGraphics&) = default;
};

// The record of a character (0 or 1) and a variant (0 or 1).
VividResult<PlayerGraphics> build_player_graphics(const Bundle& bundle, std::uint8_t character, std::uint8_t variant);

}  // namespace orv2::vivid
