#pragma once

// Tile helpers shared by the level picture and the colour edition: bulk decoding of a tile
// block and the scan for tiles that a transfer left unchanged.

#include <cstdint>
#include <span>
#include <vector>

#include "core/video/decoded_tile.hpp"

namespace orv2::render {

// Tile numbers first..last-1 of a block whose byte 0 is console address 0x8800 (tile t at
// byte 0x800 + 16t below 0x80, at 16(t - 0x80) from 0x80). A tile not wholly inside the block
// decodes blank (colour 0): the block is never read past its end.
video::TileSet decode_tiles_8800(std::span<const std::uint8_t> block, std::uint16_t first, std::uint16_t last);
void decode_tiles_8800_into(std::span<const std::uint8_t> block, std::uint16_t first, std::uint16_t last,
                            video::TileSet& out);

// Consecutive 16-byte tiles from offset 0; a trailing partial tile is ignored.
video::TileSet decode_tile_slice(std::span<const std::uint8_t> bytes);

// Ascending indices i in first..last-1 whose tile i of `block` and tile i - shift of
// `reference` are byte-identical or both absent (not wholly inside their buffer; an index
// below `shift` has no reference tile).
std::vector<std::uint16_t> unchanged_tile_indices(std::span<const std::uint8_t> block,
                                                  std::span<const std::uint8_t> reference, std::uint16_t first,
                                                  std::uint16_t last, std::uint16_t shift);

}  // namespace orv2::render
