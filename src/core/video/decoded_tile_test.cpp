/*
 * Checks the 2-bit tile decoding: low-bit byte first, bit 7 leftmost. Only whole 16-byte tiles are
 * decoded.
 */
#include "core/video/decoded_tile.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orv2::video {
namespace {

TEST(DecodedTile, LowBitsFirstAndBitSevenLeftmost) {
  std::vector<std::uint8_t> bytes(16, 0);
  bytes[0] = 0x3C;  // row 0 low bits
  bytes[1] = 0x7E;  // row 0 high bits
  bytes[14] = 0x80;  // row 7: leftmost pixel colour 1
  bytes[15] = 0x01;  // row 7: rightmost pixel colour 2
  const auto tiles = decode_tiles(bytes);
  ASSERT_EQ(tiles.size(), 1u);
  const std::vector<std::uint8_t> row0(tiles[0].begin(), tiles[0].begin() + 8);
  // Each pixel is low bit plus twice the high bit. With 0x3C and 0x7E, pixel 1 has only the high
  // bit (2), pixels 2..5 have both (3), and pixel 6 has only the high bit.
  EXPECT_EQ(row0, (std::vector<std::uint8_t>{0, 2, 3, 3, 3, 3, 2, 0}));
  // Index 56 is row 7, pixel 0, and index 63 is row 7, pixel 7.
  EXPECT_EQ(tiles[0][56], 1);
  EXPECT_EQ(tiles[0][63], 2);
}

TEST(DecodedTile, OnlyWholeTilesAreDecoded) {
  struct Case {
    std::size_t bytes;
    std::size_t tiles;
  };
  // 47 bytes hold two whole tiles plus a 15-byte tail that is dropped. 6144 bytes are 384 tiles, a
  // full set.
  for (const auto c : {Case{0, 0}, Case{15, 0}, Case{16, 1}, Case{47, 2}, Case{6144, 384}}) {
    EXPECT_EQ(decode_tiles(std::vector<std::uint8_t>(c.bytes, 0xFF)).size(), c.tiles) << c.bytes;
  }
}

}  // namespace
}  // namespace orv2::video
