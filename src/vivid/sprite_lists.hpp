#pragma once

// The colour image's sprite pictures: lists of 4-byte sprite entries reached through tables of
// 16-bit pointers, read into owned lists. Every reader stops at the first broken pointer or list.

#include <cstdint>
#include <vector>

#include "core/video/picture.hpp"
#include "vivid/bundle.hpp"
#include "vivid/vivid_error.hpp"

namespace orv2::vivid {

// One sprite entry, exactly as stored: y offset, x offset, tile number, attributes.
using SpriteEntry = video::OamEntry;

inline constexpr std::size_t kMaxSpriteListEntries = 64;

// At most 64 entries; the 0x80 byte that closes it in the image is not kept.
using SpriteMapping = std::vector<SpriteEntry>;
// Indexed by mapping number.
using SpriteMappingSet = std::vector<SpriteMapping>;
// At most 64 entries; the entry whose tile byte is 0xFF that closes it is not kept.
using Metasprite = std::vector<SpriteEntry>;

inline constexpr std::size_t kBossOamListCount = 118;
inline constexpr std::uint8_t kBossOamBank = 0x19;
inline constexpr std::uint16_t kBossOamTable = 0x6092;

// Mappings 0..count-1 of the pointer table at (bank, table). A mapping ends at an entry whose
// first byte is 0x80; a 65th entry is "unterminated sprite mapping {n} in bank ${bank:02X}".
VividResult<SpriteMappingSet> read_sprite_mappings(const Bundle& bundle, std::uint8_t bank, std::uint16_t table,
                                                   std::uint16_t count);

// Metasprites first..end-1 of the pointer table at (bank, table); element 0 is metasprite
// `first`. A metasprite ends at an entry whose tile byte is 0xFF; a 65th entry is
// "unterminated metasprite {n} at ${bank:02X}:${table:04X}".
VividResult<std::vector<Metasprite>> read_metasprites(const Bundle& bundle, std::uint8_t bank, std::uint16_t table,
                                                      std::uint16_t first, std::uint16_t end);

// The 118 boss sprite lists of bank 0x19's table at 0x6092, each as raw bytes up to and
// including its end byte 0x80: 4-byte cells and 2-byte origin records that begin with 0x88. A
// list that has passed 1024 bytes without its end is "boss OAM list {n} never ends".
VividResult<std::vector<Bytes>> read_boss_oam_lists(const Bundle& bundle);

}  // namespace orv2::vivid
