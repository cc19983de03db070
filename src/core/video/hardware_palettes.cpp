#include "core/video/hardware_palettes.hpp"

#include <array>

namespace orv2::video {
namespace {

// The colour handheld's start-up program colours a monochrome cartridge with one of these
// palette sets, found from the cartridge header's title checksum.

// Title checksums, scanned in order. Entries 65 and up are ambiguous and also need the title's
// fourth letter (kFourthLetters[i - 65]).
constexpr std::array<std::uint8_t, 94> kChecksums = {
    0x00, 0x88, 0x16, 0x36, 0xD1, 0xDB, 0xF2, 0x3C, 0x8C, 0x92, 0x3D, 0x5C, 0x58, 0xC9, 0x3E, 0x70,
    0x1D, 0x59, 0x69, 0x19, 0x35, 0xA8, 0x14, 0xAA, 0x75, 0x95, 0x99, 0x34, 0x6F, 0x15, 0xFF, 0x97,
    0x4B, 0x90, 0x17, 0x10, 0x39, 0xF7, 0xF6, 0xA2, 0x49, 0x4E, 0x43, 0x68, 0xE0, 0x8B, 0xF0, 0xCE,
    0x0C, 0x29, 0xE8, 0xB7, 0x86, 0x9A, 0x52, 0x01, 0x9D, 0x71, 0x9C, 0xBD, 0x5D, 0x6D, 0x67, 0x3F,
    0x6B, 0xB3, 0x46, 0x28, 0xA5, 0xC6, 0xD3, 0x27, 0x61, 0x18, 0x66, 0x6A, 0xBF, 0x0D, 0xF4, 0xB3,
    0x46, 0x28, 0xA5, 0xC6, 0xD3, 0x27, 0x61, 0x18, 0x66, 0x6A, 0xBF, 0x0D, 0xF4, 0xB3,
};

constexpr std::size_t kFirstLetterEntry = 65;

// The fourth title letter that entries 65..93 require, one character each.
constexpr std::array<char, 29> kFourthLetters = {
    'B', 'E', 'F', 'A', 'A', 'R', 'B', 'E', 'K', 'E', 'K', ' ', 'R', '-', 'U',
    'R', 'A', 'R', ' ', 'I', 'N', 'A', 'I', 'L', 'I', 'C', 'E', ' ', 'R',
};

// Palette set (0..50) of each checksum entry.
constexpr std::array<std::uint8_t, 94> kSetIndex = {
    0,  4,  5,  35, 34, 3,  31, 15, 10, 5,  19, 36, 7,  37, 30, 44, 21, 32, 31, 20, 5,  33, 13, 14,
    5,  29, 5,  18, 9,  3,  2,  26, 25, 25, 41, 42, 26, 45, 42, 45, 36, 38, 26, 42, 30, 41, 34, 34,
    5,  42, 6,  5,  33, 25, 42, 42, 40, 2,  16, 25, 42, 42, 5,  0,  39, 36, 22, 25, 6,  32, 12, 36,
    11, 39, 18, 39, 24, 31, 50, 17, 46, 6,  27, 0,  47, 41, 41, 0,  0,  19, 34, 23, 18, 29,
};

// Word offsets into kPaletteWords of each set's palettes; a palette is four consecutive words,
// and palettes may overlap.
struct CompatSetOffsets {
  std::uint8_t object0;     // first object palette (OBP0)
  std::uint8_t object1;     // second object palette (OBP1)
  std::uint8_t background;  // background palette (BGP)
};

constexpr std::array<CompatSetOffsets, 51> kSetOffsets = {
    CompatSetOffsets{16, 16, 116},    // set 0
    CompatSetOffsets{72, 72, 72},     // set 1
    CompatSetOffsets{80, 80, 80},     // set 2
    CompatSetOffsets{96, 96, 96},     // set 3
    CompatSetOffsets{36, 36, 36},     // set 4
    CompatSetOffsets{0, 0, 0},        // set 5
    CompatSetOffsets{108, 108, 108},  // set 6
    CompatSetOffsets{20, 20, 20},     // set 7
    CompatSetOffsets{48, 48, 48},     // set 8
    CompatSetOffsets{104, 104, 104},  // set 9
    CompatSetOffsets{64, 32, 32},     // set 10
    CompatSetOffsets{16, 112, 112},   // set 11
    CompatSetOffsets{16, 8, 8},       // set 12
    CompatSetOffsets{12, 16, 16},     // set 13
    CompatSetOffsets{16, 116, 116},   // set 14
    CompatSetOffsets{112, 16, 112},   // set 15
    CompatSetOffsets{8, 68, 8},       // set 16
    CompatSetOffsets{64, 64, 32},     // set 17
    CompatSetOffsets{16, 16, 28},     // set 18
    CompatSetOffsets{16, 16, 72},     // set 19
    CompatSetOffsets{16, 16, 80},     // set 20
    CompatSetOffsets{76, 76, 36},     // set 21
    CompatSetOffsets{15, 15, 44},     // set 22
    CompatSetOffsets{68, 68, 8},      // set 23
    CompatSetOffsets{16, 16, 8},      // set 24
    CompatSetOffsets{16, 16, 12},     // set 25
    CompatSetOffsets{112, 112, 0},    // set 26
    CompatSetOffsets{12, 12, 0},      // set 27
    CompatSetOffsets{0, 0, 4},        // set 28
    CompatSetOffsets{72, 88, 72},     // set 29
    CompatSetOffsets{80, 88, 80},     // set 30
    CompatSetOffsets{96, 88, 96},     // set 31
    CompatSetOffsets{64, 88, 32},     // set 32
    CompatSetOffsets{68, 16, 52},     // set 33
    CompatSetOffsets{111, 0, 56},     // set 34
    CompatSetOffsets{111, 16, 60},    // set 35
    CompatSetOffsets{76, 91, 36},     // set 36
    CompatSetOffsets{64, 112, 40},    // set 37
    CompatSetOffsets{16, 92, 112},    // set 38
    CompatSetOffsets{68, 88, 8},      // set 39
    CompatSetOffsets{16, 0, 8},       // set 40
    CompatSetOffsets{16, 112, 12},    // set 41
    CompatSetOffsets{112, 12, 0},     // set 42
    CompatSetOffsets{12, 112, 16},    // set 43
    CompatSetOffsets{84, 112, 16},    // set 44
    CompatSetOffsets{12, 112, 0},     // set 45
    CompatSetOffsets{100, 12, 112},   // set 46
    CompatSetOffsets{0, 112, 32},     // set 47
    CompatSetOffsets{16, 12, 112},    // set 48
    CompatSetOffsets{112, 12, 24},    // set 49
    CompatSetOffsets{16, 112, 116},   // set 50
};

// BGR555 colours.
constexpr std::array<std::uint16_t, 120> kPaletteWords = {
    0x7FFF, 0x32BF, 0x00D0, 0x0000, 0x639F, 0x4279, 0x15B0, 0x04CB, 0x7FFF, 0x6E31, 0x454A, 0x0000,
    0x7FFF, 0x1BEF, 0x0200, 0x0000, 0x7FFF, 0x421F, 0x1CF2, 0x0000, 0x7FFF, 0x5294, 0x294A, 0x0000,
    0x7FFF, 0x03FF, 0x012F, 0x0000, 0x7FFF, 0x03EF, 0x01D6, 0x0000, 0x7FFF, 0x42B5, 0x3DC8, 0x0000,
    0x7E74, 0x03FF, 0x0180, 0x0000, 0x67FF, 0x77AC, 0x1A13, 0x2D6B, 0x7ED6, 0x4BFF, 0x2175, 0x0000,
    0x53FF, 0x4A5F, 0x7E52, 0x0000, 0x4FFF, 0x7ED2, 0x3A4C, 0x1CE0, 0x03ED, 0x7FFF, 0x255F, 0x0000,
    0x036A, 0x021F, 0x03FF, 0x7FFF, 0x7FFF, 0x01DF, 0x0112, 0x0000, 0x231F, 0x035F, 0x00F2, 0x0009,
    0x7FFF, 0x03EA, 0x011F, 0x0000, 0x299F, 0x001A, 0x000C, 0x0000, 0x7FFF, 0x027F, 0x001F, 0x0000,
    0x7FFF, 0x03E0, 0x0206, 0x0120, 0x7FFF, 0x7EEB, 0x001F, 0x7C00, 0x7FFF, 0x3FFF, 0x7E00, 0x001F,
    0x7FFF, 0x03FF, 0x001F, 0x0000, 0x03FF, 0x001F, 0x000C, 0x0000, 0x7FFF, 0x033F, 0x0193, 0x0000,
    0x0000, 0x4200, 0x037F, 0x7FFF, 0x7FFF, 0x7E8C, 0x7C00, 0x0000, 0x7FFF, 0x1BEF, 0x6180, 0x0000,
};

static_assert([] {
  for (const CompatSetOffsets& set : kSetOffsets) {
    if (set.object0 + 4u > kPaletteWords.size() || set.object1 + 4u > kPaletteWords.size() ||
        set.background + 4u > kPaletteWords.size()) {
      return false;
    }
  }
  for (const std::uint8_t set : kSetIndex) {
    if (set >= kSetOffsets.size()) {
      return false;
    }
  }
  return true;
}());

// The letter-checked entries hold 14 checksums, each two or three times, none of which also
// occurs among the entries before them.
static_assert([] {
  std::array<int, 256> counts{};
  for (std::size_t i = kFirstLetterEntry; i < kChecksums.size(); ++i) {
    ++counts[kChecksums[i]];
  }
  int distinct = 0;
  for (const int count : counts) {
    if (count == 1 || count > 3) {
      return false;
    }
    distinct += count != 0 ? 1 : 0;
  }
  for (std::size_t i = 0; i < kFirstLetterEntry; ++i) {
    if (counts[kChecksums[i]] != 0) {
      return false;
    }
  }
  return distinct == 14;
}());

CompatPalette palette_at(std::size_t offset) {
  return {kPaletteWords[offset], kPaletteWords[offset + 1], kPaletteWords[offset + 2],
          kPaletteWords[offset + 3]};
}

// Only cartridges of the console maker itself are recognised: old licensee 0x01, or 0x33
// (the value that defers to the new licensee code) with the new code "01".
bool maker_published(std::span<const std::uint8_t, kCartridgeHeaderBytes> header) {
  const std::uint8_t old_licensee = header[23];
  return old_licensee == 0x01 || (old_licensee == 0x33 && header[16] == '0' && header[17] == '1');
}

}  // namespace

std::size_t compat_palette_set_count() {
  return kSetOffsets.size();
}

CompatPaletteSet compat_palette_set(std::size_t set) {
  const CompatSetOffsets& offsets = kSetOffsets[set < kSetOffsets.size() ? set : 0];
  return {palette_at(offsets.background), palette_at(offsets.object0), palette_at(offsets.object1)};
}

std::size_t compat_palette_set_for_header(std::span<const std::uint8_t, kCartridgeHeaderBytes> header) {
  if (!maker_published(header)) {
    return 0;
  }
  std::uint8_t checksum = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    checksum = static_cast<std::uint8_t>(checksum + header[i]);
  }
  for (std::size_t i = 0; i < kChecksums.size(); ++i) {
    if (kChecksums[i] != checksum) {
      continue;
    }
    if (i >= kFirstLetterEntry && static_cast<char>(header[3]) != kFourthLetters[i - kFirstLetterEntry]) {
      continue;
    }
    return kSetIndex[i];
  }
  return 0;
}

CompatPaletteSet compat_palette_for_header(std::span<const std::uint8_t, kCartridgeHeaderBytes> header) {
  return compat_palette_set(compat_palette_set_for_header(header));
}

}  // namespace orv2::video
