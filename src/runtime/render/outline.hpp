#pragma once

// Status displays drawn apart from the console screen: blocks of 8 x 8 tiles placed in a corner
// of the view, each non-background pixel surrounded by a one-pixel outline so that the block
// stays readable over the picture behind it. One rule, three members: over a 1-byte picture,
// over a 3-byte picture, and as a mask of the view pixels a level's status groups cover.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/render/level_picture.hpp"

namespace orv2::render {

// A tile of a block: the source tile, and its column and row in the block (the level's status
// groups use the same entries).
using TilePlacement = HudGroupEntry;

// One view pixel of an overlay drawn over a 1-byte picture.
struct OverlayCell {
  std::uint8_t set = 0;    // 1: the overlay shows `value` here
  std::uint8_t value = 0;  // shade or token

  friend bool operator==(const OverlayCell&, const OverlayCell&) = default;
};

// One view pixel of an overlay drawn over a 3-byte picture.
struct OverlayPixel {
  std::uint8_t set = 0;                  // 1: the overlay shows `pixel` here
  std::array<std::uint8_t, 3> pixel{};  // the source picture's three bytes

  friend bool operator==(const OverlayPixel&, const OverlayPixel&) = default;
};

// Where the source tiles of a picture member lie: tile t of the band is the 8 x 8 square at
// (x_base + 8t, y_base) of a 160-wide picture.
struct TileBand {
  int x_base = 0;
  int y_base = 0;
};

// The block of `entries` placed with its first tile pixel at (block_x, block_y) of a
// view_width x view_height view: every pixel of a source below `source_limit` that is not
// `background` is set, and every clear cell next to a set one shows `background`.
void outline_hub_tiles_view(std::span<const TilePlacement> entries, std::uint64_t source_limit, int block_x,
                            int block_y, int view_width, int view_height, std::vector<OverlayCell>& view_cells,
                            std::span<const std::uint8_t> source, TileBand band, std::uint8_t background);
// The same with any colour as the background (a colour picture's own backdrop).
void outline_hub_tiles(std::span<const TilePlacement> entries, std::uint64_t source_limit, int block_x, int block_y,
                       int view_width, int view_height, std::vector<OverlayPixel>& view_cells,
                       std::span<const std::uint8_t> source, TileBand band, std::array<std::uint8_t, 3> background);
// The same over a picture of three bytes a pixel; background is a pixel whose three bytes all
// equal `background`.
void outline_hub_tiles(std::span<const TilePlacement> entries, std::uint64_t source_limit, int block_x, int block_y,
                       int view_width, int view_height, std::vector<OverlayPixel>& view_cells,
                       std::span<const std::uint8_t> source, TileBand band, std::uint8_t background);
// Marks with 1 in `mask` (one byte a view pixel) the pixels and outlines of a level status
// group: source s is the tile id row[s], read from the level's tile block (console 0x8800
// addressing); background is a colour that `palette` shows as shade 0.
void outline_scenery_tiles(std::span<const TilePlacement> entries, std::span<const std::uint8_t> row, int block_x,
                           int block_y, int view_width, int view_height, std::vector<std::uint8_t>& mask,
                           std::span<const std::uint8_t> tile_block, std::uint8_t palette);

}  // namespace orv2::render
