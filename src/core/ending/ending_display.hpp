#pragma once

// The ending's video state: its tile data and tile map (a copy of the ending assets that the
// ending's transfers change), the layer switches, 40 sprite entries, the palettes and the scroll.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/ending/ending_assets.hpp"
#include "core/video/picture.hpp"

namespace orv2::ending {

inline constexpr std::size_t kEndingSprites = 40;
// The sprite groups start at this line.
inline constexpr std::uint8_t kBatchTop = 44;

struct EndingDisplay {
  std::optional<AssetFile> assets;  // tiles = tile data 0x8000..0x97FF, tilemap = the map at 0x9800
  std::uint8_t background_on = 0;   // the ending is drawn at all
  std::uint8_t unsigned_tiles = 0;  // the background addresses its tiles from 0x8000
  std::uint8_t sprites_on = 0;
  std::uint8_t background_layer = 0;                      // the background tiles are drawn
  std::array<video::OamEntry, kEndingSprites> sprites{};  // (y, x, tile, attr) each
  std::uint64_t sprite_count = 0;                         // 0..40 entries in use
  std::uint8_t display_on = 0;                            // bit 0: the screen is on
  std::uint8_t bgp = 0;                                   // background palette register
  std::uint8_t obp0 = 0;                                  // object palette 0
  std::uint8_t obp1 = 0;                                  // object palette 1
  std::uint8_t scroll_x = 0;
  std::uint8_t scroll_y = 0;
  std::uint8_t batch_y = 0;  // line of the sprite groups

  bool operator==(const EndingDisplay&) const = default;

  // Installs a copy of `assets` and the start values: everything on, signed tile addressing, no
  // sprites, palettes 0xE1, 0xD2, 0x39, no scroll, sprite groups at line 44. The sprite count
  // stays as it was.
  void start(const AssetFile& assets);
  // Zeroes the entries in use and sets the count to 0.
  void clear_sprites();
};

}  // namespace orv2::ending
