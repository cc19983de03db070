#pragma once

// The colour title and file-select screens: fixed pictures with both tile banks, a 32x32 tile map
// with its attribute map, and their palettes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "vivid/bundle.hpp"
#include "vivid/vivid_error.hpp"

namespace orv2::vivid {

inline constexpr std::size_t kScreenTileBlockBytes = 6144;  // tile data 0x8000-0x97FF, 384 tiles
inline constexpr std::size_t kScreenMapBytes = 1024;        // 32x32 cells

struct ScreenPresentation {
  Bytes tiles_bank0;   // 6144: tile data 0x8000-0x97FF of the first tile bank
  Bytes tiles_bank1;   // 6144: the same area of the second tile bank
  Bytes tile_map;      // 1024: tile numbers of the 32x32 background map
  Bytes attr_map;      // 1024: attribute byte of each cell, zero past what the image carries
  Bytes bg_palettes;   // 64: background palette RAM
  Bytes obj_palettes;  // 64: object palette RAM

  friend bool operator==(const ScreenPresentation&, const ScreenPresentation&) = default;
};

// One copy into a tile block: `length` bytes read at (bank, address) to `destination`.
struct TileBlockRow {
  std::size_t length;
  std::uint8_t bank;
  std::uint16_t address;
  std::size_t destination;  // offset in the 6144-byte block
};

VividResult<ScreenPresentation> build_title_screen(const Bundle& bundle);
VividResult<ScreenPresentation> build_file_select_screen(const Bundle& bundle);

// A zero-filled 6144-byte block with each row copied in, in order.
VividResult<Bytes> assemble_tile_block(const Bundle& bundle, std::span<const TileBlockRow> rows);

// `length` (at most 1024) bytes at (bank, address), zero-padded to 1024.
VividResult<Bytes> read_padded_attr_map(const Bundle& bundle, std::uint8_t bank, std::uint16_t address,
                                        std::size_t length);

struct ScreenPalettes {
  Bytes background;  // 64 bytes of bank 0x26 at the given address
  Bytes objects;     // 64 bytes of bank 0x26 at 0x78B0, shared by both screens
};

// Both palettes, checked as palette RAM; a refusal is InvalidBundle with the colour model's text alone.
VividResult<ScreenPalettes> read_screen_palettes(const Bundle& bundle, std::uint16_t background_address);

}  // namespace orv2::vivid
