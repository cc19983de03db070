#pragma once

// The castle-script blobs: code, tables, tile maps, tiles and sprite lists of the castle and the
// bonus rooms, cut out of the image in this order into "map/castle_scripts.bin".

#include <array>
#include <cstdint>
#include <string_view>

namespace orv2::extract {

// How a blob's bytes are delimited.
enum class BlobKind : std::uint8_t {
  Code,        // [start, end) of the bank: a routine
  Fixed,       // [start, end) of the bank: data of fixed size
  FfTable,     // up to and including the first byte 0xFF, at most 0x4001 bytes
  SpriteList,  // two lists of 3-byte records, each ending with its first record starting 0xFF
};

// "code", "fixed", "ff_table", "sprite_list".
std::string_view blob_kind_name(BlobKind kind);

struct CastleScriptBlob {
  std::string_view name;
  std::uint8_t bank;
  std::uint16_t start;  // console address in the bank's window
  std::uint16_t end;    // exclusive; only for Code and Fixed
  BlobKind kind;
};

// Columns: name, bank, start, end, kind.
inline constexpr std::array<CastleScriptBlob, 21> kCastleScriptBlobs{{
    {"castle_row_windows", 0x0C, 0x4A2A, 0x4A52, BlobKind::Fixed},
    {"castle_congrats_tilemap", 0x0C, 0x688A, 0x6B8A, BlobKind::Fixed},
    {"castle_congrats_tiles", 0x05, 0x41E5, 0x51E5, BlobKind::Fixed},
    {"coin_room_items", 0x18, 0x4000, 0x4028, BlobKind::Fixed},
    {"bell_room_b_script", 0x18, 0x4028, 0x4512, BlobKind::Code},
    {"bell_room_a_script", 0x18, 0x4512, 0x4A1A, BlobKind::Code},
    {"bell_slots_0", 0x18, 0x4A1A, 0, BlobKind::FfTable},
    {"bell_slots_1", 0x18, 0x4A2F, 0, BlobKind::FfTable},
    {"bell_slots_2", 0x18, 0x4A58, 0, BlobKind::FfTable},
    {"coin_room_script", 0x18, 0x4A81, 0x4F5A, BlobKind::Code},
    {"coin_room_tables", 0x18, 0x4F5A, 0x506D, BlobKind::Fixed},
    {"bell_room_a_sprites", 0x0F, 0x6734, 0, BlobKind::SpriteList},
    {"coin_room_9_sprites", 0x0F, 0x66D4, 0, BlobKind::SpriteList},
    {"coin_room_10_sprites", 0x0F, 0x671C, 0, BlobKind::SpriteList},
    {"coin_room_11_sprites", 0x0F, 0x6704, 0, BlobKind::SpriteList},
    {"coin_room_12_sprites", 0x0F, 0x66EC, 0, BlobKind::SpriteList},
    {"sprite_metasprites", 0x01, 0x4000, 0x526A, BlobKind::Fixed},
    {"room_metasprites", 0x18, 0x51B1, 0x5629, BlobKind::Fixed},
    {"bell_metasprites", 0x18, 0x62E6, 0x69A6, BlobKind::Fixed},
    {"bell_room_b_sprites", 0x0F, 0x6761, 0, BlobKind::SpriteList},
    {"coin_room_panels", 0x10, 0x7B40, 0x7EE8, BlobKind::Fixed},
}};

}  // namespace orv2::extract
