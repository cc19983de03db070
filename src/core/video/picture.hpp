#pragma once

// The monochrome picture as the engine produces it: shades, palette tokens, palette register
// bytes, sprite entries and the background tile-map slot rule.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace orv2::video {

inline constexpr int kScreenWidth = 160;
inline constexpr int kScreenHeight = 144;
inline constexpr int kScreenPixels = kScreenWidth * kScreenHeight;

// Grey bytes of shade numbers 0 (lightest) to 3 (darkest).
inline constexpr std::array<std::uint8_t, 4> kShadeBytes = {0xFF, 0xAA, 0x55, 0x00};

// Palette numbers of a PaletteToken: token = palette * 4 + shade number.
inline constexpr std::uint8_t kBackgroundPalette = 0;  // BGP
inline constexpr std::uint8_t kObjectPalette0 = 1;     // OBP0
inline constexpr std::uint8_t kObjectPalette1 = 2;     // OBP1
inline constexpr std::uint8_t kTokenCount = 12;        // valid tokens 0..11

// The four output bytes of a palette register byte, indexed by colour index 0..3, in the
// encoding of the frame (shade bytes, or palette tokens).
using ShadePalette = std::array<std::uint8_t, 4>;

// A picture of one byte per pixel, row-major from the top-left: shade bytes in shade mode,
// PaletteTokens in token mode.
struct ShadeFrame {
  int width = 0;                     // pixels per row
  int height = 0;                    // rows
  std::vector<std::uint8_t> pixels;  // width * height bytes
};

// A picture of three bytes per pixel (R, G, B), row-major from the top-left.
struct RgbFrame {
  int width = 0;                     // pixels per row
  int height = 0;                    // rows
  std::vector<std::uint8_t> pixels;  // width * height * 3 bytes
};

// A token taken apart for the desktop's pair form.
struct TokenPair {
  std::uint8_t palette;  // 0 BGP, 1 OBP0, 2 OBP1
  std::uint8_t shade;    // 0..3
};

// Shade number of colour index `index` (0..3) under a palette register byte: bits 2i..2i+1.
constexpr std::uint8_t palette_shade_number(std::uint8_t reg, std::uint8_t index) {
  return static_cast<std::uint8_t>((reg >> (2 * (index & 3))) & 3);
}

// The fill value of shade number n: its grey byte in shade mode, the background token n in
// token mode. n = 3 is the darkest value, n = 0 the lightest.
constexpr std::uint8_t shade_of_index(bool token_mode, std::uint8_t n) {
  return token_mode ? static_cast<std::uint8_t>(n & 3) : kShadeBytes[n & 3];
}

// Output bytes of palette register `reg` for palette number `palette` (0, 1 or 2).
constexpr ShadePalette palette_output_bytes(bool token_mode, std::uint8_t reg, std::uint8_t palette) {
  ShadePalette out{};
  for (std::uint8_t i = 0; i < 4; ++i) {
    const std::uint8_t shade = palette_shade_number(reg, i);
    out[i] = token_mode ? static_cast<std::uint8_t>(palette * 4 + shade) : kShadeBytes[shade];
  }
  return out;
}

// Shade-mode output bytes of a palette register byte.
constexpr ShadePalette shades_of_palette(std::uint8_t reg) { return palette_output_bytes(false, reg, 0); }

// (palette, shade) of a token, or "invalid palette pixel token" for a token above 11.
std::expected<TokenPair, std::string> palette_token_split(std::uint8_t token);

// One hardware sprite as the console's sprite table holds it.
struct OamEntry {
  std::uint8_t y;     // +0 screen row + 16
  std::uint8_t x;     // +1 screen column + 8
  std::uint8_t tile;  // +2 object tile number (tile data 0x8000 + 16 * tile)
  std::uint8_t attr;  // +3 attribute bits, see the accessors below

  friend bool operator==(const OamEntry&, const OamEntry&) = default;
};

constexpr bool attr_uses_obp1(std::uint8_t attr) { return (attr & 0x10) != 0; }
constexpr bool attr_flip_x(std::uint8_t attr) { return (attr & 0x20) != 0; }
constexpr bool attr_flip_y(std::uint8_t attr) { return (attr & 0x40) != 0; }
// Behind background colour indices 1..3.
constexpr bool attr_behind_background(std::uint8_t attr) { return (attr & 0x80) != 0; }

// The decoded slot (of a 384-tile set) that a background tile-map id selects in the signed
// tile-data mode: ids 0x80..0xFF are slots 128..255, ids 0x00..0x7F slots 256..383.
constexpr std::size_t tile_map_slot(std::uint8_t id) { return id < 0x80 ? 256u + id : id; }

// Byte offset of tile-map id `id` in a 4096-byte tile block that starts at console 0x8800.
constexpr std::size_t tile_offset_8800(std::uint8_t id) {
  return id < 0x80 ? 0x800u + id * 16u : id * 16u - 0x800u;
}

}  // namespace orv2::video
