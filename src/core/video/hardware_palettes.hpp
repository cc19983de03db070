#pragma once

// The colours that the colour handheld gives a monochrome cartridge, chosen from its header.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orv2::video {

// The cartridge header from cartridge offset 0x134 to 0x14B: title at bytes 0..15, new
// licensee code at 16..17, old licensee code at 23.
inline constexpr std::size_t kCartridgeHeaderBytes = 24;

// Four BGR555 colours, for colour indices (shade numbers) 0..3.
using CompatPalette = std::array<std::uint16_t, 4>;

struct CompatPaletteSet {
  CompatPalette background;  // BGP
  CompatPalette object0;     // OBP0
  CompatPalette object1;     // OBP1
  friend bool operator==(const CompatPaletteSet&, const CompatPaletteSet&) = default;
};

// Number of built-in sets (51).
std::size_t compat_palette_set_count();

// Built-in set `set`; a number beyond the table gives set 0, the default.
CompatPaletteSet compat_palette_set(std::size_t set);

// The set number the start-up program picks for a header: 0 unless the publisher test passes
// and the title checksum (with the fourth title letter for the ambiguous checksums) is listed.
std::size_t compat_palette_set_for_header(std::span<const std::uint8_t, kCartridgeHeaderBytes> header);

CompatPaletteSet compat_palette_for_header(std::span<const std::uint8_t, kCartridgeHeaderBytes> header);

}  // namespace orv2::video
