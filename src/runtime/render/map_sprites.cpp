// The map screens' metasprite tables and the sprite lists built from them.

#include <array>

#include "runtime/render/map_screen.hpp"

namespace orv2::render {
namespace {

using Pieces = std::span<const MapPiece>;

// Map-object metasprites 1..16: pieces (y offset, x offset, tile, attr).
constexpr MapPiece kObject1[] = {
    {0, 8, 0x54, 0x00},   {0, 16, 0x55, 0x00},  {0, 24, 0x54, 0x20},  {8, 0, 0x56, 0x00},   {8, 8, 0x57, 0x00},
    {8, 16, 0x58, 0x00},  {8, 24, 0x6D, 0x00},  {8, 32, 0x7A, 0x00},  {16, 0, 0x59, 0x00},  {16, 8, 0x5A, 0x00},
    {16, 16, 0x5B, 0x00}, {16, 24, 0x5A, 0x20}, {16, 32, 0x7B, 0x00}, {24, 0, 0x5C, 0x00},  {24, 8, 0x5D, 0x00},
    {24, 16, 0x6C, 0x00}, {24, 24, 0x5D, 0x20}, {24, 32, 0x5C, 0x20},
};
// Each piece is (y offset, x offset, tile, attr), here a 16x16 square in 8-pixel steps.
constexpr MapPiece kObject2[] = {{0, 0, 0x60, 0x00}, {0, 8, 0x61, 0x00}, {8, 0, 0x62, 0x00}, {8, 8, 0x63, 0x00}};
constexpr MapPiece kObject3[] = {{0, 0, 0x64, 0x00}, {0, 8, 0x65, 0x00}, {8, 0, 0x66, 0x00}, {8, 8, 0x67, 0x00}};
constexpr MapPiece kObject4[] = {{0, 0, 0x68, 0x00}, {0, 8, 0x69, 0x00}, {8, 0, 0x6A, 0x00}, {8, 8, 0x6B, 0x00}};
// Objects 5..8 share their right two columns; the left column changes.
constexpr MapPiece kObject5[] = {
    {0, 0, 0x3A, 0x00},  {0, 8, 0x3B, 0x00},  {0, 16, 0x3C, 0x00},  {8, 0, 0x3D, 0x00},  {8, 8, 0x3E, 0x00},
    {8, 16, 0x3F, 0x00}, {16, 0, 0x40, 0x00}, {16, 8, 0x41, 0x00}, {16, 16, 0x42, 0x00},
};
constexpr MapPiece kObject6[] = {
    {0, 0, 0x45, 0x00},  {0, 8, 0x3B, 0x00},  {0, 16, 0x3C, 0x00},  {8, 0, 0x46, 0x00},  {8, 8, 0x47, 0x00},
    {8, 16, 0x3F, 0x00}, {16, 0, 0x48, 0x00}, {16, 8, 0x49, 0x00}, {16, 16, 0x42, 0x00},
};
constexpr MapPiece kObject7[] = {
    {0, 0, 0x4A, 0x00},  {0, 8, 0x3B, 0x00},  {0, 16, 0x3C, 0x00},  {8, 0, 0x4B, 0x00},  {8, 8, 0x4C, 0x00},
    {8, 16, 0x3F, 0x00}, {16, 0, 0x4D, 0x00}, {16, 8, 0x4E, 0x00}, {16, 16, 0x42, 0x00},
};
constexpr MapPiece kObject8[] = {
    {0, 0, 0x4F, 0x00},  {0, 8, 0x3B, 0x00},  {0, 16, 0x3C, 0x00},  {8, 0, 0x50, 0x00},  {8, 8, 0x51, 0x00},
    {8, 16, 0x3F, 0x00}, {16, 0, 0x52, 0x00}, {16, 8, 0x53, 0x00}, {16, 16, 0x42, 0x00},
};
constexpr MapPiece kObject9[] = {
    {0, 0, 0x20, 0x00}, {0, 8, 0x21, 0x00}, {0, 16, 0x22, 0x00}, {0, 24, 0x23, 0x00},
    {8, 0, 0x24, 0x00}, {8, 8, 0x25, 0x00}, {8, 16, 0x26, 0x00}, {8, 24, 0x27, 0x00},
};
// The same tile alternates between plain and attr 0x20 (x flip) across a 32-pixel strip.
constexpr MapPiece kObject10[] = {{0, 0, 0x36, 0x00}, {0, 8, 0x36, 0x20}, {0, 16, 0x36, 0x00}, {0, 24, 0x36, 0x20}};
constexpr MapPiece kObject11[] = {{0, 0, 0x43, 0x00}, {8, 0, 0x44, 0x00}};
constexpr MapPiece kObject12[] = {{0, 0, 0x7C, 0x00}, {0, 8, 0x7C, 0x20}, {8, 0, 0x7D, 0x00}, {8, 8, 0x7D, 0x20}};
constexpr MapPiece kObject13[] = {{0, 0, 0x37, 0x00}, {0, 8, 0x38, 0x00}, {8, 0, 0x37, 0x40}, {8, 8, 0x38, 0x40}};
constexpr MapPiece kObject14[] = {{0, 0, 0x38, 0x20}, {0, 8, 0x37, 0x20}, {8, 0, 0x38, 0x60}, {8, 8, 0x37, 0x60}};
constexpr MapPiece kObject15[] = {{0, 0, 0x7D, 0x40}, {0, 8, 0x7D, 0x60}, {8, 0, 0x7C, 0x40}, {8, 8, 0x7C, 0x60}};
// A single piece using tile 0.
constexpr MapPiece kObject16[] = {{0, 0, 0x00, 0x00}};

// Index 0 is empty, so id 0 passes the id check and draws nothing; ids 1..16 index their tables
// directly.
constexpr std::array<Pieces, 17> kMapObjects = {
    Pieces{},  kObject1,  kObject2,  kObject3,  kObject4,  kObject5,  kObject6,  kObject7,  kObject8,
    kObject9,  kObject10, kObject11, kObject12, kObject13, kObject14, kObject15, kObject16,
};

// The zone-object table has 188 entries. Only the entries below are known here; the others
// stay empty, so zone screens draw only these objects.
constexpr std::size_t kZoneObjects = 188;
// Three columns by two rows, 24x16 pixels.
constexpr MapPiece kZone0[] = {
    {0, 0, 0x30, 0x00}, {0, 8, 0x31, 0x00}, {0, 16, 0x32, 0x00},
    {8, 0, 0x33, 0x00}, {8, 8, 0x34, 0x00}, {8, 16, 0x35, 0x00},
};
// Entry 0 mirrored.
constexpr MapPiece kZone2[] = {
    {0, 8, 0x32, 0x20}, {0, 16, 0x31, 0x20}, {0, 24, 0x30, 0x20},
    {8, 8, 0x35, 0x20}, {8, 16, 0x34, 0x20}, {8, 24, 0x33, 0x20},
};

// Built at compile time; every entry except 0 and 2 is a default empty span.
constexpr std::array<Pieces, kZoneObjects> make_zone_objects() {
  std::array<Pieces, kZoneObjects> table{};
  table[0] = kZone0;
  table[2] = kZone2;
  return table;
}
constexpr std::array<Pieces, kZoneObjects> kZoneObjectTable = make_zone_objects();

// The cap counts pieces across all records together, not per record.
constexpr std::size_t kZoneSpriteLimit = 36;
constexpr std::uint8_t kNoObject = 0xFF;
// Map object ids above this value, and kNoObject, are skipped before indexing kMapObjects.
constexpr std::uint8_t kLastMapObject = 16;

}  // namespace

// Both accessors return views over the static tables; nothing is copied per call.
std::span<const std::span<const MapPiece>> zone_object_table() { return kZoneObjectTable; }
std::span<const std::span<const MapPiece>> map_object_table() { return kMapObjects; }

// Records are 3-byte groups (x, y, zone id). A trailing group shorter than 3 bytes is ignored, so
// 7 bytes give two records.
std::vector<video::OamEntry> metasprite_sprites(std::span<const std::uint8_t> records) {
  std::vector<video::OamEntry> out;
  for (std::size_t r = 0; r + 3 <= records.size(); r += 3) {
    const std::uint8_t x = records[r];
    const std::uint8_t y = records[r + 1];
    const std::uint8_t id = records[r + 2];
    // Ids past the 188-entry table are skipped; ids with empty entries add no pieces.
    if (id >= kZoneObjects) continue;
    for (const MapPiece& piece : kZoneObjectTable[id]) {
      // Checked before each push, so the limit can cut an object off partway and end the whole
      // call.
      if (out.size() >= kZoneSpriteLimit) return out;
      // Offsets wrap in 8 bits: x 250 plus offset 16 gives 10.
      out.push_back({static_cast<std::uint8_t>(y + piece.y), static_cast<std::uint8_t>(x + piece.x), piece.tile,
                     piece.attr});
    }
  }
  return out;
}

// Each 32-bit record packs flags, x low byte, y low byte and id from the lowest byte up.
std::vector<video::OamEntry> map_object_sprites(std::span<const std::uint32_t> records, std::uint16_t scroll_x,
                                                std::uint16_t scroll_y) {
  std::vector<video::OamEntry> out;
  for (const std::uint32_t record : records) {
    const auto flags = static_cast<std::uint8_t>(record);
    const auto x_low = static_cast<std::uint8_t>(record >> 8);
    const auto y_low = static_cast<std::uint8_t>(record >> 16);
    const auto id = static_cast<std::uint8_t>(record >> 24);
    if (id == kNoObject || id > kLastMapObject) continue;
    // The window test on 16-bit positions, pages forced into 0x600..0x7FF.
    const int x = (((flags >> 4) | 0x06) << 8) | x_low;
    const int y = (((flags & 0x09) | 0x06) << 8) | y_low;
    // The scroll is forced into the same 0x600 base, so scroll_x 0x0F0 becomes 0x6F0 and compares
    // against positions in that range.
    const int sx = scroll_x | 0x600;
    const int sy = scroll_y | 0x600;
    // The window is open on every side, from 48 left to 208 right of the scroll and from 56 above
    // to 200 below. X 208 at scroll 0 gives 0x6D0, which is not below 0x6D0, so the object is
    // dropped.
    if (!(sx - 48 < x && x < sx + 208 && sy - 56 < y && y < sy + 200)) continue;
    for (const MapPiece& piece : kMapObjects[id]) {
      // Screen positions use only low bytes and wrap in 8 bits. Record (40, 30) at scroll 0 gives
      // y 30 + 16 = 46 and x 40 + 8 = 48 for the first piece. X 0x20 at scroll 0xF0 gives 0x20 + 8
      // - 0xF0, which wraps to 0x38.
      out.push_back({static_cast<std::uint8_t>(y_low + 16 - (scroll_y & 0xFF) + piece.y),
                     static_cast<std::uint8_t>(x_low + 8 - (scroll_x & 0xFF) + piece.x), piece.tile, piece.attr});
    }
  }
  return out;
}

}  // namespace orv2::render
