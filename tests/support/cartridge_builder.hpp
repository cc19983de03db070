#pragma once

// A synthetic cartridge image for the importer: 0x80000 bytes that hold, at the places the
// importer reads, small valid tables for every step (none of the game's data), so that a whole
// import runs on it. Plain data ranges (graphics, tile maps, the music bank) carry a pattern so
// that a copy taken from the wrong place shows. Every part is a knob: change a field, then build.
//
// Knobs: per level, the header fields, secret entry, graphics table entries, configuration
// bytes, the layout (encoded by the builder, or a raw stream) and the spawn packs; the extent
// records of the three extent tables; any pointer-table entry; raw patches; the image's length.
// The image's allow-list row is computed from the built bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/assets/asset_source.hpp"
#include "extract/cartridge_map.hpp"
#include "extract/rom_identity.hpp"

namespace orv2::test {

using SpawnPack = std::array<std::uint8_t, 3>;
using ExtentBytes = std::array<std::uint8_t, 4>;

// The 3-byte pack the spawn streams store for one spawn (x a multiple of 8 below 0x1000, y a
// multiple of 8 below 0x400, anim below 0x80; `easy_skip` sets the mode flag).
SpawnPack spawn_pack(std::uint16_t x, std::uint16_t y, std::uint8_t anim, bool easy_skip);

// Encodes a decoded layout with the level run-length code: runs of two or more as (0x80 | value,
// count - 1), longer runs split at 257; single bytes as themselves. Values must be below 0x80.
assets::Bytes encode_level_rle(std::span<const std::uint8_t> decoded);

// The 20 header bytes of a level, by field (offsets in the header).
struct SyntheticLevelHeader {
  std::uint16_t start_y = 0;               // +0
  std::uint16_t start_x = 0;               // +2
  std::uint16_t camera_y = 0;              // +4
  std::uint16_t camera_x = 0;              // +6
  std::array<std::uint8_t, 2> unknown{};   // +8
  std::uint8_t level_number = 0;           // +10 must equal the level's index
  std::uint16_t tilemap_address = 0;       // +11 a Level_TileMap of bank 8
  std::uint8_t data_bank = 0;              // +13 bank whose first two words lead to the screen maps
  std::uint8_t music_track = 0;            // +14
  std::array<std::uint8_t, 3> palettes{};  // +15
  std::uint8_t layout_and_scene = 0;       // +18 low nibble layout index, high nibble scene state
  std::uint8_t time_limit = 0;             // +19

  std::array<std::uint8_t, 20> bytes() const;
};

// A graphics table entry: bank and console address of a named graphics block.
struct GraphicsEntry {
  std::uint8_t bank = 0;
  std::uint16_t address = 0;
};

struct SyntheticLevel {
  SyntheticLevelHeader header;
  std::array<std::uint16_t, 4> secret_entry{};  // player y, player x, camera y, camera x
  std::uint8_t tile_anim = 0;                   // tile-animation value (0xFF none)
  std::uint8_t gfx_config = 0;                  // high nibble shared blocks, low nibble player graphics
  std::array<std::uint8_t, 3> properties{};     // unknown, auto-scroll, space physics
  GraphicsEntry tileset_gfx;                    // entry of the tileset graphics table
  GraphicsEntry enemy_gfx;                      // entry of the enemy graphics table
  assets::Bytes layout;                         // 0x3000 decoded bytes, encoded at the level's offset
  std::optional<assets::Bytes> layout_stream;   // when set, written instead of the encoded layout
  std::vector<SpawnPack> spawn_packs;           // the stream, without its 0xFF terminator
  assets::Bytes edge_map;                       // 48 bytes, at the data bank's edge maps
  assets::Bytes scene_map;                      // 48 bytes, at the data bank's scene maps
};

// A pointer-table entry set after everything else.
struct PointerPatch {
  extract::PointerTable table;
  std::size_t index = 0;
  std::uint16_t word = 0;
};

// Raw bytes written last of all (before the length is applied).
struct RawPatch {
  std::uint32_t offset = 0;
  assets::Bytes bytes;
};

// The extent records of one extent table: every entry points to `all` unless listed in `per_sprite`.
struct ExtentTable {
  ExtentBytes all{0xF3, 0xFD, 0xFA, 0x06};  // x0 -13, x1 -3, y0 -6, y1 6
  std::vector<std::pair<std::size_t, ExtentBytes>> per_sprite;
};

// A built image with its own allow-list row. Neither copied nor moved: the row's digest text
// lives in the object.
class SyntheticCartridge {
 public:
  explicit SyntheticCartridge(assets::Bytes image);
  SyntheticCartridge(const SyntheticCartridge&) = delete;
  SyntheticCartridge& operator=(const SyntheticCartridge&) = delete;

  assets::Bytes image;
  std::string sha1;  // the image's SHA-1, the row's digest
  // One row: key and revision "ue-v1.0", the image's length and SHA-1.
  std::array<extract::RomIdentity, 1> allow_list;
};

class CartridgeBuilder {
 public:
  CartridgeBuilder();  // the default content

  std::array<SyntheticLevel, extract::kLevelCount> levels;
  ExtentTable hitbox_a;  // sprites 0..254 of mode A
  ExtentTable hitbox_b;  // sprites 0..227 of mode B
  ExtentTable draw;      // sprites 0..254 of the boss path
  std::vector<PointerPatch> pointers;
  std::vector<RawPatch> patches;
  std::size_t length = extract::kCartridgeBytes;  // shorter images are cut, longer ones zero-padded

  CartridgeBuilder& pointer(const extract::PointerTable& table, std::size_t index, std::uint16_t word);
  CartridgeBuilder& patch(std::uint32_t offset, assets::Bytes bytes);

  SyntheticCartridge build() const;
};

// Facts of the default content that tests refer to.
// Layout index of level L within its data bank: its position among the levels of that bank.
std::uint8_t synthetic_layout_index(std::size_t level);
// Level 25 (index 24) lies in bank 0x13 with layout index 3: the arena's layout is its layout.
inline constexpr std::size_t kSyntheticArenaLevel = 24;
// The overworld's route patches (58 one-tile streams, 4 bytes apart from 0x63000) and cursor
// poses (16 records of 8 bytes from 0x3D000) with their pointer tables, at the places the
// importer reads; the colour image keeps them at the same places. Gives the offset just past
// the last patch stream.
std::uint32_t write_map_patches(assets::Bytes& image);
// The pattern byte of the plain data ranges at `offset`.
std::uint8_t synthetic_pattern_byte(std::uint32_t offset);

}  // namespace orv2::test
