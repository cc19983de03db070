#pragma once

// Metasprites expanded into hardware sprite entries, and the painter that turns one sprite
// entry into an 8x8 object tile for the compositor. Every position here is a console byte:
// additions wrap modulo 256.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/level_docs/object_tables.hpp"
#include "core/video/picture.hpp"
#include "runtime/render/layers.hpp"

namespace orv2::render {

// A metasprite table: metasprite n is entry n, a list of cells relative to a base position.
using MetaspriteTable = std::span<const level_docs::SpriteMapping>;

// The player's marker uses this metasprite for the kinds above 4.
inline constexpr std::uint8_t kMarkerMetasprite = 190;
// Where the emitters put a metasprite's base on the console screen.
inline constexpr int kEmitOriginY = 98;
inline constexpr int kEmitOriginX = 96;
// Where the marker's base lies, before its rise; kinds up to 4 are the digit tile 0x80 + kind.
inline constexpr int kMarkerOriginY = 66;
inline constexpr int kMarkerOriginX = 92;
inline constexpr std::uint8_t kMarkerDigitTile = 0x80;
inline constexpr std::uint8_t kMarkerLargestDigit = 4;
// At most this many entries come from `table_metasprite_sprites`.
inline constexpr std::size_t kTableSpriteLimit = 36;

// Metasprite n at (x, y) seen from (base_x, base_y): each cell (cy, cx, tile, attr) becomes
// (y - base_y + cy + 98, x - base_x + cx + 96, tile, attr | palette << 4 | behind << 7). Cell
// offsets are not mirrored. None when n is not in the table.
std::optional<std::vector<video::OamEntry>> emit_metasprite_flipped(MetaspriteTable table, std::uint8_t n,
                                                                    std::uint8_t x, std::uint8_t y,
                                                                    std::uint8_t base_x, std::uint8_t base_y,
                                                                    std::uint8_t palette, bool behind);
std::optional<std::vector<video::OamEntry>> emit_metasprite(MetaspriteTable table, std::uint8_t n,
                                                            std::uint8_t x, std::uint8_t y,
                                                            std::uint8_t base_x, std::uint8_t base_y,
                                                            std::uint8_t palette);

// The kill-chain marker: kinds up to 4 are the single digit tile 0x80 + kind; larger kinds
// draw metasprite 190 (nothing when the table is shorter).
std::vector<video::OamEntry> emit_metasprite_190(MetaspriteTable table, std::uint8_t rise, std::uint8_t kind,
                                                 std::uint8_t x, std::uint8_t y, std::uint8_t base_x,
                                                 std::uint8_t base_y);

// Appends metasprite n at (x, y) to `list`; false, appending nothing, when n is not in the table.
bool append_metasprite(MetaspriteTable table, std::uint8_t n, std::uint8_t x, std::uint8_t y,
                       std::uint8_t palette, bool behind, std::vector<video::OamEntry>& list);

// The same emitters writing into a list the caller reuses (cleared first); false when n is not
// in the table.
bool emit_metasprite_into(MetaspriteTable table, std::uint8_t n, std::uint8_t x, std::uint8_t y,
                          std::uint8_t base_x, std::uint8_t base_y, std::uint8_t palette, bool behind,
                          std::vector<video::OamEntry>& out);
void emit_metasprite_190_into(MetaspriteTable table, std::uint8_t rise, std::uint8_t kind, std::uint8_t x,
                              std::uint8_t y, std::uint8_t base_x, std::uint8_t base_y,
                              std::vector<video::OamEntry>& out);

// One sprite tile from an object tile block (tile t at byte 16t): colour 0 is empty, colours
// 1..3 take OBP1 (attr bit 4) or OBP0 and the behind code of attr bit 7; attr bits 5 and 6
// mirror it. A tile not wholly inside the block is all colour 0, so it draws nothing.
ObjectTile blit_sprite_tile(std::span<const std::uint8_t> tiles, const video::ShadePalette& obp0,
                            const video::ShadePalette& obp1, std::int32_t x, std::int32_t y,
                            std::uint8_t tile, std::uint8_t attr, std::int32_t offset_x,
                            std::int32_t offset_y);

// 3-byte records (x, y, metasprite number) through a table; number 255, a number beyond the
// table or an empty metasprite adds nothing. Stops at 36 entries, even inside a metasprite.
std::vector<video::OamEntry> table_metasprite_sprites(std::span<const std::uint8_t> records,
                                                      MetaspriteTable table);

// Packed map objects inside the scroll window: byte 0 page bits, byte 1 x low, byte 2 y low,
// byte 3 metasprite number (255 none); each word's cells follow the entries before it.
std::vector<video::OamEntry> expand_map_object_sprites(std::span<const std::uint32_t> words,
                                                       std::uint16_t scroll_x, std::uint16_t scroll_y,
                                                       MetaspriteTable table);

// The entries whose eight rows cover `line` (y - 16 <= line <= y - 9), in list order, with
// their index in the list.
std::vector<std::pair<std::size_t, video::OamEntry>> vivid_sprites_on_line(
    std::span<const video::OamEntry> entries, int line);

}  // namespace orv2::render
