/*
 * Decodes tiles from a block in the console's 0x8800 tile numbering and lists the tiles that match
 * a reference buffer. Both paths check that a tile's 16 bytes are wholly present before reading
 * them, and they treat a partial tile as absent.
 */
#include "runtime/render/tile_blocks.hpp"

#include <algorithm>

namespace orv2::render {
namespace {

// Tile 0x00 starts at 0x800 and 0x7F at 0xFF0; tile 0x80 starts at 0 and 0xFF at 0x7F0.
std::size_t offset_8800(std::size_t tile) { return tile < 0x80 ? 0x800 + 16 * tile : 16 * (tile - 0x80); }

// The 16 bytes of tile `index` at 16 * index, or an empty span when they are not all there.
std::span<const std::uint8_t> tile_bytes(std::span<const std::uint8_t> buffer, std::size_t index) {
  const std::size_t start = index * video::kTileBytes;
  // Testing start > size first keeps the subtraction from wrapping; in a 40-byte buffer, index 2
  // (start 32, 8 bytes left) is empty.
  if (start > buffer.size() || buffer.size() - start < video::kTileBytes) {
    return {};
  }
  return buffer.subspan(start, video::kTileBytes);
}

}  // namespace

void decode_tiles_8800_into(std::span<const std::uint8_t> block, std::uint16_t first, std::uint16_t last,
                            video::TileSet& out) {
  // Cleared first, so out holds exactly last - first tiles, and none when first >= last.
  out.clear();
  for (std::size_t t = first; t < last; ++t) {
    const std::size_t start = offset_8800(t);
    if (start <= block.size() && block.size() - start >= video::kTileBytes) {
      out.push_back(video::decode_tile(block.subspan(start).first<video::kTileBytes>()));
    } else {
      out.push_back(video::DecodedTile{});
    }
  }
}

video::TileSet decode_tiles_8800(std::span<const std::uint8_t> block, std::uint16_t first, std::uint16_t last) {
  video::TileSet tiles;
  decode_tiles_8800_into(block, first, last, tiles);
  return tiles;
}

video::TileSet decode_tile_slice(std::span<const std::uint8_t> bytes) { return video::decode_tiles(bytes); }

std::vector<std::uint16_t> unchanged_tile_indices(std::span<const std::uint8_t> block,
                                                  std::span<const std::uint8_t> reference, std::uint16_t first,
                                                  std::uint16_t last, std::uint16_t shift) {
  std::vector<std::uint16_t> indices;
  for (std::size_t i = first; i < last; ++i) {
    const std::span<const std::uint8_t> tile = tile_bytes(block, i);
    // Unlike the decoder, this uses plain 16 * i addressing in both buffers; with shift 1, block
    // tile 3 is compared with reference tile 2.
    const std::span<const std::uint8_t> ref = i >= shift ? tile_bytes(reference, i - shift) : std::span<const std::uint8_t>{};
    const bool same = tile.empty() ? ref.empty() : !ref.empty() && std::ranges::equal(tile, ref);
    if (same) {
      indices.push_back(static_cast<std::uint16_t>(i));
    }
  }
  return indices;
}

}  // namespace orv2::render
