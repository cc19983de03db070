/*
 * Turns metasprite tables into console sprite entries (y, x, tile, attr) in several ways. They can
 * be placed relative to a base position, drawn as the player's marker, appended to a list, read
 * from 3-byte records, or taken from packed map-object words that fall inside a scroll window.
 * Every position passes through byte(), so sums wrap modulo 256. The _into emitters clear and fill
 * a vector the caller owns, and the value-returning forms wrap them. blit_sprite_tile paints one
 * entry's 8x8 tile for the compositor, and vivid_sprites_on_line picks the entries whose rows
 * cover a scanline.
 */
#include "runtime/render/metasprite.hpp"

#include <array>

#include "core/video/decoded_tile.hpp"

namespace orv2::render {
namespace {

// Keeps the low 8 bits, so a negative sum wraps: -8 gives 0xF8.
std::uint8_t byte(int value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

// Bits already set in the cell's attr stay set. The palette is shifted into bit 4 and cut to a
// byte, so palette 0x11 adds 0x10, and behind adds 0x80.
std::uint8_t emitted_attr(std::uint8_t attr, std::uint8_t palette, bool behind) {
  return static_cast<std::uint8_t>(attr | byte(palette << 4) | (behind ? 0x80 : 0));
}

// The bits of a tile row byte from the left: pixel c of a row takes bit 7 - c.
constexpr std::array<std::array<std::uint8_t, 8>, 256> kRowBits = [] {
  // Built at compile time. For byte 0x80, entry [0] is 1 and the other seven are 0, so the blitter
  // reads one pixel's bit with no shifting.
  std::array<std::array<std::uint8_t, 8>, 256> bits{};
  for (std::size_t b = 0; b < 256; ++b) {
    for (std::size_t c = 0; c < 8; ++c) {
      bits[b][c] = static_cast<std::uint8_t>((b >> (7 - c)) & 1);
    }
  }
  return bits;
}();

// Map objects: the 16-bit coordinate's high byte always has bits 1 and 2 set.
constexpr std::uint16_t kMapPageBits = 0x600;

}  // namespace

bool emit_metasprite_into(MetaspriteTable table, std::uint8_t n, std::uint8_t x, std::uint8_t y,
                          std::uint8_t base_x, std::uint8_t base_y, std::uint8_t palette, bool behind,
                          std::vector<video::OamEntry>& out) {
  // Cleared before the range check, so a false return leaves `out` empty.
  out.clear();
  if (n >= table.size()) {
    return false;
  }
  // When y equals base_y, a cell with y offset 0 lands on row 98. The sum is computed as int and
  // wrapped later.
  const int dy = y - base_y + kEmitOriginY;
  const int dx = x - base_x + kEmitOriginX;
  for (const level_docs::MappingEntry& cell : table[n]) {
    // A negative cell offset becomes its byte value first: -8 becomes 248, and byte(98 + 248) =
    // 90.
    out.push_back({byte(dy + static_cast<std::uint8_t>(cell.y)), byte(dx + static_cast<std::uint8_t>(cell.x)),
                   cell.tile, emitted_attr(cell.attr, palette, behind)});
  }
  return true;
}

std::optional<std::vector<video::OamEntry>> emit_metasprite_flipped(MetaspriteTable table, std::uint8_t n,
                                                                    std::uint8_t x, std::uint8_t y,
                                                                    std::uint8_t base_x, std::uint8_t base_y,
                                                                    std::uint8_t palette, bool behind) {
  std::vector<video::OamEntry> out;
  if (!emit_metasprite_into(table, n, x, y, base_x, base_y, palette, behind, out)) {
    return std::nullopt;
  }
  return out;
}

std::optional<std::vector<video::OamEntry>> emit_metasprite(MetaspriteTable table, std::uint8_t n,
                                                            std::uint8_t x, std::uint8_t y,
                                                            std::uint8_t base_x, std::uint8_t base_y,
                                                            std::uint8_t palette) {
  // The same as the flipped form with behind false.
  return emit_metasprite_flipped(table, n, x, y, base_x, base_y, palette, false);
}

void emit_metasprite_190_into(MetaspriteTable table, std::uint8_t rise, std::uint8_t kind, std::uint8_t x,
                              std::uint8_t y, std::uint8_t base_x, std::uint8_t base_y,
                              std::vector<video::OamEntry>& out) {
  out.clear();
  // Half the rise, rounded down, raises the marker: rise 9 adds 4, so y 0x10 with base 0x10 gives
  // 66 + 4 = 70.
  const std::uint8_t y0 = byte(y + rise / 2 - base_y + kMarkerOriginY);
  const std::uint8_t x0 = byte(x - base_x + kMarkerOriginX);
  // Kinds 0..4 give one digit tile with attr 0, and they still draw when the table is short.
  if (kind <= kMarkerLargestDigit) {
    out.push_back({y0, x0, static_cast<std::uint8_t>(kMarkerDigitTile + kind), 0});
    return;
  }
  // Metasprite 190 needs a table of at least 191 entries; with fewer, the list stays empty.
  if (table.size() <= kMarkerMetasprite) {
    return;
  }
  for (const level_docs::MappingEntry& cell : table[kMarkerMetasprite]) {
    // Cell attrs are copied unchanged, with no palette or behind bit.
    out.push_back({byte(static_cast<std::uint8_t>(cell.y) + y0), byte(static_cast<std::uint8_t>(cell.x) + x0),
                   cell.tile, cell.attr});
  }
}

std::vector<video::OamEntry> emit_metasprite_190(MetaspriteTable table, std::uint8_t rise, std::uint8_t kind,
                                                 std::uint8_t x, std::uint8_t y, std::uint8_t base_x,
                                                 std::uint8_t base_y) {
  std::vector<video::OamEntry> out;
  emit_metasprite_190_into(table, rise, kind, x, y, base_x, base_y, out);
  return out;
}

// x and y are used directly as screen positions, with no base or origin. The list is not cleared.
// For example, x 0xFC plus a cell x of 4 wraps to 0x00.
bool append_metasprite(MetaspriteTable table, std::uint8_t n, std::uint8_t x, std::uint8_t y,
                       std::uint8_t palette, bool behind, std::vector<video::OamEntry>& list) {
  if (n >= table.size()) {
    return false;
  }
  for (const level_docs::MappingEntry& cell : table[n]) {
    list.push_back({byte(y + static_cast<std::uint8_t>(cell.y)), byte(x + static_cast<std::uint8_t>(cell.x)),
                    cell.tile, emitted_attr(cell.attr, palette, behind)});
  }
  return true;
}

ObjectTile blit_sprite_tile(std::span<const std::uint8_t> tiles, const video::ShadePalette& obp0,
                            const video::ShadePalette& obp1, std::int32_t x, std::int32_t y,
                            std::uint8_t tile, std::uint8_t attr, std::int32_t offset_x,
                            std::int32_t offset_y) {
  ObjectTile out;
  out.x = x;
  out.y = y;
  out.offset_x = offset_x;
  out.offset_y = offset_y;
  const std::size_t start = std::size_t{tile} * video::kTileBytes;
  // `start > tiles.size()` is tested first so that `size - start` cannot underflow. Tile 1 in a
  // 20-byte block passes that test, but only 4 bytes remain, so it is drawn empty.
  if (start > tiles.size() || tiles.size() - start < video::kTileBytes) {
    out.pixels.fill(LayerPixel::object(kObjectEmpty, 0));
    return out;
  }
  const video::ShadePalette& palette = video::attr_uses_obp1(attr) ? obp1 : obp0;
  const std::uint8_t code = video::attr_behind_background(attr) ? kObjectBehind : kObjectInFront;
  const bool flip_x = video::attr_flip_x(attr);
  const bool flip_y = video::attr_flip_y(attr);
  // The pixel of each colour index: colour 0 is transparent.
  const std::array<LayerPixel, 4> shown = {LayerPixel::object(kObjectEmpty, 0), LayerPixel::object(code, palette[1]),
                                           LayerPixel::object(code, palette[2]), LayerPixel::object(code, palette[3])};
  for (int r = 0; r < 8; ++r) {
    // With a y flip, output row r reads source row 7 - r.
    const int source_row = flip_y ? 7 - r : r;
    // Each source row is two bytes, the low bit plane and then the high one. A pixel's colour
    // index is low | high << 1.
    const std::array<std::uint8_t, 8>& low = kRowBits[tiles[start + 2 * static_cast<std::size_t>(source_row)]];
    const std::array<std::uint8_t, 8>& high = kRowBits[tiles[start + 2 * static_cast<std::size_t>(source_row) + 1]];
    LayerPixel* const row = out.pixels.data() + r * 8;
    if (flip_x) {
      // With an x flip, output column c takes source pixel 7 - c.
      for (std::size_t c = 0; c < 8; ++c) {
        row[c] = shown[low[7 - c] | (high[7 - c] << 1)];
      }
    } else {
      for (std::size_t c = 0; c < 8; ++c) {
        row[c] = shown[low[c] | (high[c] << 1)];
      }
    }
  }
  return out;
}

std::vector<video::OamEntry> table_metasprite_sprites(std::span<const std::uint8_t> records,
                                                      MetaspriteTable table) {
  constexpr std::uint8_t kNone = 255;
  std::vector<video::OamEntry> out;
  // Trailing bytes that do not make a full record are ignored.
  for (std::size_t i = 0; i + 3 <= records.size(); i += 3) {
    const std::uint8_t x = records[i];
    const std::uint8_t y = records[i + 1];
    const std::uint8_t n = records[i + 2];
    if (n == kNone || n >= table.size()) {
      continue;
    }
    for (const level_docs::MappingEntry& cell : table[n]) {
      // The limit is checked before each push, so it can cut a metasprite part way; 36 is reached
      // inside the ninth 4-cell record.
      if (out.size() == kTableSpriteLimit) {
        return out;
      }
      out.push_back({byte(y + static_cast<std::uint8_t>(cell.y)), byte(x + static_cast<std::uint8_t>(cell.x)),
                     cell.tile, cell.attr});
    }
  }
  return out;
}

std::vector<video::OamEntry> expand_map_object_sprites(std::span<const std::uint32_t> words,
                                                       std::uint16_t scroll_x, std::uint16_t scroll_y,
                                                       MetaspriteTable table) {
  constexpr std::uint8_t kNone = 255;
  std::vector<video::OamEntry> out;
  // OR-ing with 0x600 sets bits 9 and 10 of the window, matching the bits the objects' positions
  // always carry.
  const int window_x = scroll_x | kMapPageBits;
  const int window_y = scroll_y | kMapPageBits;
  for (const std::uint32_t word : words) {
    const auto pages = static_cast<std::uint8_t>(word & 0xFF);
    const auto x_low = static_cast<std::uint8_t>((word >> 8) & 0xFF);
    const auto y_low = static_cast<std::uint8_t>((word >> 16) & 0xFF);
    const auto n = static_cast<std::uint8_t>(word >> 24);
    if (n == kNone || n >= table.size()) {
      continue;
    }
    // The high nibble of the page byte is ORed into x's high byte and bits 0 and 3 into y's. Page
    // byte 0x10 gives x = 0x0700 + x low, and 0x08 gives y = 0x0E00 + y low.
    const int x = (((pages >> 4) | 0x06) << 8) + x_low;
    const int y = (((pages & 0x09) | 0x06) << 8) + y_low;
    // 16-bit comparisons: a window near the top of the address space wraps.
    const auto u16 = [](int value) { return static_cast<std::uint16_t>(value); };
    // The bounds are strict. Seen from scroll x 0x600, an object at x 0x720 fails because the
    // upper bound is 0x600 + 208 = 0x6D0.
    if (!(u16(window_x - 48) < x && x < u16(window_x + 208) && u16(window_y - 56) < y &&
          y < u16(window_y + 200))) {
      continue;
    }
    for (const level_docs::MappingEntry& cell : table[n]) {
      // The screen position uses only the low bytes minus the scroll, plus 16 on y and 8 on x,
      // wrapped to a byte. y low 0x30 with scroll 0x600 gives 0x40.
      out.push_back({byte(y_low - scroll_y + 16 + static_cast<std::uint8_t>(cell.y)),
                     byte(x_low - scroll_x + 8 + static_cast<std::uint8_t>(cell.x)), cell.tile, cell.attr});
    }
  }
  return out;
}

std::vector<std::pair<std::size_t, video::OamEntry>> vivid_sprites_on_line(
    std::span<const video::OamEntry> entries, int line) {
  std::vector<std::pair<std::size_t, video::OamEntry>> out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int y = entries[i].y;
    if (y - 16 <= line && line <= y - 9) {
      out.emplace_back(i, entries[i]);
    }
  }
  return out;
}

}  // namespace orv2::render
