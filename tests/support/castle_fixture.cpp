/*
 * Builds small castle inputs for the tests: script blobs packed back to back and loaded with a
 * manifest generated to match, sprite tables in the two layouts the castle code reads, and a
 * castle screen's tile data and tile map. Tiles are described as 8 x 8 colour indices by lambdas
 * given to make_pixels. encode_tile packs them into 16 two-plane bytes, and put_tile places them
 * at slot * 16. Tile map bytes pass through background_slot, so a map byte and the slot it draws
 * agree. Loading failures abort, since every input here is fixed.
 */
#include "tests/support/castle_fixture.hpp"

#include <array>
#include <cstdlib>

#include "core/json/document.hpp"

namespace orv2::test {
namespace {

using Pixels = std::array<std::uint8_t, 64>;

// Little-endian, low byte first: 0x41E4 is stored as 0xE4, 0x41. The caller keeps at + 1 inside
// the buffer.
void put_le16(assets::Bytes& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// 16 console bytes of a tile given as 64 colour indices, row by row.
assets::Bytes encode_tile(const Pixels& pixels) {
  // Row r gives two bytes: byte 2r collects bit 0 of each pixel's colour and byte 2r + 1 collects
  // bit 1, with pixel x at bit 7 - x. For example, colour 3 at x = 0 sets 0x80 in both bytes, and
  // colour 2 at x = 7 sets only 0x01 in byte 2r + 1. Colour bits above bit 1 are dropped.
  assets::Bytes out(16);
  for (std::size_t r = 0; r < 8; ++r) {
    for (std::size_t x = 0; x < 8; ++x) {
      const std::uint8_t c = pixels[r * 8 + x];
      const auto bit = static_cast<std::uint8_t>(0x80 >> x);
      if ((c & 1) != 0) out[2 * r] |= bit;
      if ((c & 2) != 0) out[2 * r + 1] |= bit;
    }
  }
  return out;
}

// Calls colour_at(x, y) once per pixel, row by row, and keeps the low byte of each result.
template <class F>
Pixels make_pixels(F colour_at) {
  Pixels p{};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x)
      p[static_cast<std::size_t>(y * 8 + x)] = static_cast<std::uint8_t>(colour_at(x, y));
  }
  return p;
}

// Overwrites the 16 bytes of `slot`; slot * 16 + 16 must not exceed the data's size.
void put_tile(assets::Bytes& data, std::size_t slot, const Pixels& pixels) {
  const assets::Bytes encoded = encode_tile(pixels);
  std::copy(encoded.begin(), encoded.end(), data.begin() + static_cast<std::ptrdiff_t>(slot * 16));
}

// Background tile map bytes and the slot they address (bytes below 128 are slots 256 + byte).
enum : std::uint8_t {
  // These are tile map bytes, not slots; kWall 0x02, for example, draws slot 258.
  kSkyPlain = 0x00,
  kSkyStar = 0x01,
  kWall = 0x02,
  kGateShut = 0x03,
  kGateOpen = 0x04,
  kGrassA = 0x05,
  kGrassB = 0x06,
  kEarth = 0x07,
};
// A byte below 0x80 maps to slot 256 + byte (0x07 gives 263); any other byte is its own slot (0x90
// gives 0x90). This keeps the background's low bytes clear of the sprite tiles at 0x10 to 0x24.
constexpr std::size_t background_slot(std::uint8_t byte) {
  return byte < 0x80 ? 256u + byte : byte;
}

}  // namespace

// Each manifest entry takes its offset from the bytes already appended, so the entries cover the
// buffer with no gaps. For example, blobs of 3 and 5 bytes get offsets 0 and 3 and a total_len of
// 8. Every entry names bank 12 at $4000 with kind "fixed".
castle::CastleScripts castle_scripts_of(const std::vector<NamedBlob>& blobs) {
  json::Value list = json::Value::array();
  assets::Bytes bytes;
  for (const NamedBlob& blob : blobs) {
    list.push_back({{"addr", "$4000"},
                    {"bank", 12},
                    {"kind", "fixed"},
                    {"len", blob.bytes.size()},
                    {"name", blob.name},
                    {"offset", bytes.size()}});
    bytes.insert(bytes.end(), blob.bytes.begin(), blob.bytes.end());
  }
  const json::Value manifest = {{"blobs", list}, {"total_len", bytes.size()}};
  auto loaded = castle::CastleScripts::load(std::move(bytes), json::write_document_sorted(manifest));
  // The fixture has no error path, so a rejected manifest ends the test process.
  if (!loaded) std::abort();
  return std::move(*loaded);
}

// Starts with 242 zero words. Each given list's word becomes its console address, 0x4000 plus the
// table's current length, so the first list sits right after the 484-byte table at 0x41E4. A
// cell's signed offsets are stored as their byte patterns, and each list ends with one 0x80 byte.
assets::Bytes bank_sprite_table(const TestSpriteLists& lists) {
  constexpr std::size_t kLists = 242;
  assets::Bytes out(2 * kLists, 0);
  for (const auto& [number, cells] : lists) {
    put_le16(out, 2u * number, static_cast<std::uint16_t>(0x4000 + out.size()));
    for (const TestSprite& cell : cells) {
      out.insert(out.end(), {static_cast<std::uint8_t>(cell.dy), static_cast<std::uint8_t>(cell.dx),
                             cell.tile, cell.attr});
    }
    out.push_back(0x80);
  }
  return out;
}

// Each list's word holds base plus its position. A list ends with the record 0, 0, 0xFF, 0, which
// puts the end tile in the tile field. Pieces for metasprite m go to list 49 + m (m = 2 writes its
// word at byte 102) as column, row, tile triples, ended by 0xFF.
assets::Bytes room_sprite_table(std::uint16_t base, const TestSpriteLists& lists,
                                const std::vector<std::pair<std::uint8_t, std::vector<TestPiece>>>& pieces) {
  constexpr std::size_t kLists = 64;
  constexpr std::size_t kFirstPieceList = 49;
  assets::Bytes out(2 * kLists, 0);
  for (const auto& [number, cells] : lists) {
    put_le16(out, 2u * number, static_cast<std::uint16_t>(base + out.size()));
    for (const TestSprite& cell : cells) {
      out.insert(out.end(), {static_cast<std::uint8_t>(cell.dy), static_cast<std::uint8_t>(cell.dx),
                             cell.tile, cell.attr});
    }
    out.insert(out.end(), {0, 0, 0xFF, 0});
  }
  for (const auto& [metasprite, records] : pieces) {
    put_le16(out, 2u * (kFirstPieceList + metasprite), static_cast<std::uint16_t>(base + out.size()));
    for (const TestPiece& piece : records) out.insert(out.end(), {piece.column, piece.row, piece.tile});
    out.push_back(0xFF);
  }
  return out;
}

assets::Bytes solid_tile(std::uint8_t colour) {
  return encode_tile(make_pixels([&](int, int) { return colour; }));
}

assets::Bytes corner_tile(std::uint8_t colour, std::uint8_t rest) {
  return encode_tile(make_pixels([&](int x, int y) { return x < 4 && y < 4 ? colour : rest; }));
}

map::CastleRevealGraphics castle_graphics() {
  assets::Bytes data(map::CastleRevealGraphics::kTileBytes, 0);
  put_tile(data, background_slot(kSkyPlain), make_pixels([](int, int) { return 0; }));
  put_tile(data, background_slot(kSkyStar),
           make_pixels([](int x, int y) { return (x == 3 || x == 4) && (y == 3 || y == 4) ? 1 : 0; }));
  put_tile(data, background_slot(kWall), make_pixels([](int x, int y) {
             // Mortar lines run along rows 0 and 4. The vertical joint sits at x 0 in the top half
             // and at x 4 in the bottom half, giving offset bricks.
             const bool mortar = y == 0 || y == 4 || (y < 4 ? x == 0 : x == 4);
             return mortar ? 3 : 2;
           }));
  put_tile(data, background_slot(kGateShut),
           make_pixels([](int x, int) { return x == 2 || x == 5 ? 1 : 3; }));
  put_tile(data, background_slot(kGateOpen), make_pixels([](int, int y) { return y == 0 ? 3 : 0; }));
  put_tile(data, background_slot(kGrassA), make_pixels([](int, int y) { return y < 2 ? 1 : 2; }));
  put_tile(data, background_slot(kGrassB), make_pixels([](int x, int y) { return y < 3 - (x & 1) ? 1 : 2; }));
  put_tile(data, background_slot(kEarth),
           make_pixels([](int x, int y) { return (x + 2 * y) % 5 == 0 ? 3 : 2; }));
  // Sprite tiles.
  put_tile(data, 0x10, make_pixels([](int x, int y) {  // a head, open at the lower right
             // Squared distance from (3, 3) up to 6 is the face in colour 1, except the quarter
             // with x > 4 and y > 4 left at 0. Distances 7 to 12 form a ring in colour 3.
             const int dx = x - 3, dy = y - 3;
             const int d = dx * dx + dy * dy;
             return d <= 6 ? (x > 4 && y > 4 ? 0 : 1) : (d <= 12 ? 3 : 0);
           }));
  put_tile(data, 0x11, make_pixels([](int x, int y) { return x >= 1 && x <= 6 ? (y < 6 ? 2 : 3) : 0; }));
  put_tile(data, 0x20, make_pixels([](int x, int y) {  // a shard leaning right
             // Manhattan distance from (4, 3) up to 3 is a diamond, split along the diagonal x = y
             // into colour 1 above it and colour 3 below it.
             const int d = (x - 4 < 0 ? 4 - x : x - 4) + (y - 3 < 0 ? 3 - y : y - 3);
             return d <= 3 ? (x > y ? 1 : 3) : 0;
           }));
  put_tile(data, 0x21,
           make_pixels([](int x, int y) { return (x + y) % 3 == 0 ? 3 : (x > 1 && x < 6 ? 2 : 0); }));
  put_tile(data, 0x22, make_pixels([](int x, int y) { return y == x || y == 7 - x ? 3 : 0; }));
  put_tile(data, 0x23, make_pixels([](int x, int y) { return y < 6 ? (x < 7 ? 1 : 3) : 0; }));
  put_tile(data, 0x24, make_pixels([](int x, int y) { return y < 6 ? (x > 0 ? 2 : 3) : 0; }));

  // Cells are row-major at 32 columns a row; rows past 23 keep kSkyPlain.
  assets::Bytes tilemap(map::CastleRevealGraphics::kTilemapBytes, kSkyPlain);
  auto cell = [&](int column, int row) -> std::uint8_t& {
    return tilemap[static_cast<std::size_t>(row * 32 + column)];
  };
  // Later tests override earlier ones: the sky checkerboard is set first, then the wall over rows
  // 4 to 13 and columns 5 to 14, then grass alternating A and B on row 14, then earth on rows 15
  // to 17.
  for (int row = 0; row < 24; ++row) {
    for (int column = 0; column < 32; ++column) {
      std::uint8_t b = ((column + row) & 1) != 0 ? kSkyStar : kSkyPlain;
      if (row >= 4 && row <= 13 && column >= 5 && column <= 14) b = kWall;
      if (row == 14) b = (column & 1) != 0 ? kGrassB : kGrassA;
      if (row >= 15 && row <= 17) b = kEarth;
      cell(column, row) = b;
    }
  }
  // The gate is drawn after the ground, so on row 14 it replaces the grass in columns 8 to 11.
  for (int row = 10; row <= 14; ++row) {
    for (int column = 8; column <= 11; ++column) cell(column, row) = kGateShut;
  }
  // The result is dereferenced directly; both buffers were sized from the class's own constants.
  return *map::CastleRevealGraphics::from_bytes(data, tilemap);
}

}  // namespace orv2::test
