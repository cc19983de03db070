#include "runtime/render/tile_blocks.hpp"

#include <gtest/gtest.h>

namespace orv2::render {
namespace {

// A block where every tile's bytes are filled with one marker byte, so a tile's decoded
// pixels tell where it was read: marker 0xFF everywhere is colour 3, 0x00 colour 0.
std::vector<std::uint8_t> block_with(std::size_t size, std::size_t offset, std::uint8_t low, std::uint8_t high) {
  std::vector<std::uint8_t> block(size, 0);
  for (std::size_t i = 0; i < 16; i += 2) {
    block[offset + i] = low;
    block[offset + i + 1] = high;
  }
  return block;
}

TEST(TileBlocks, Decode8800FollowsTheSignedTileNumbering) {
  std::vector<std::uint8_t> block = block_with(4096, 0, 0xFF, 0x00);  // tile 0x80: colour 1
  for (std::size_t i = 0; i < 16; i += 2) {
    block[0x800 + i + 1] = 0xFF;  // tile 0x00: colour 2
    block[0xFF0 + i] = 0xFF;      // tile 0x7F: colour 3
    block[0xFF0 + i + 1] = 0xFF;
  }
  const video::TileSet tiles = decode_tiles_8800(block, 0, 256);
  ASSERT_EQ(tiles.size(), 256u);
  EXPECT_EQ(tiles[0x80][0], 1);
  EXPECT_EQ(tiles[0x00][63], 2);
  EXPECT_EQ(tiles[0x7F][9], 3);
  EXPECT_EQ(tiles[0x81][0], 0);

  const video::TileSet part = decode_tiles_8800(block, 0x7F, 0x81);
  ASSERT_EQ(part.size(), 2u);
  EXPECT_EQ(part[0][0], 3);
  EXPECT_EQ(part[1][0], 1);
}

TEST(TileBlocks, TilesPastAShortBlockDecodeBlank) {
  const std::vector<std::uint8_t> block(0x808, 0xFF);  // tile 0x00 is cut short
  const video::TileSet tiles = decode_tiles_8800(block, 0, 256);
  ASSERT_EQ(tiles.size(), 256u);
  EXPECT_EQ(tiles[0x80][0], 3);
  EXPECT_EQ(tiles[0xFF][0], 3);  // bytes 0x7F0..0x7FF are inside
  EXPECT_EQ(tiles[0x00], video::DecodedTile{});
  EXPECT_EQ(tiles[0x01], video::DecodedTile{});
  EXPECT_EQ(decode_tiles_8800({}, 0, 4).size(), 4u);
}

TEST(TileBlocks, SliceIgnoresAPartialTail) {
  EXPECT_EQ(decode_tile_slice(std::vector<std::uint8_t>(47, 0xFF)).size(), 2u);
}

TEST(TileBlocks, UnchangedTilesCompareWholeTilesWithTheShift) {
  // block: tiles 0..3; reference: tiles 0..2, compared with block tile i against reference
  // tile i - 1.
  std::vector<std::uint8_t> block(64, 0);
  std::vector<std::uint8_t> reference(48, 0);
  block[16 * 2 + 15] = 7;     // block tile 2 differs from reference tile 1 in its last byte
  reference[16 * 2 + 0] = 9;  // reference tile 2 and block tile 3 share a changed first byte
  block[16 * 3 + 0] = 9;
  // 0: no reference tile; 1: equal; 2: differs; 3: equal; 4, 5: absent on both sides.
  EXPECT_EQ(unchanged_tile_indices(block, reference, 0, 6, 1), (std::vector<std::uint16_t>{1, 3, 4, 5}));
  // A tile on one side only is never listed; a partial tile is absent.
  const std::vector<std::uint8_t> short_reference(40, 0);
  EXPECT_EQ(unchanged_tile_indices(block, short_reference, 0, 4, 0), (std::vector<std::uint16_t>{0, 1}));
  EXPECT_TRUE(unchanged_tile_indices(block, reference, 2, 2, 0).empty());
}

}  // namespace
}  // namespace orv2::render
