/*
 * Checks tile shading and row drawing in four ways. Shading must map each colour through the
 * palette. Shading straight from a block must agree pixel for pixel with decoding then shading.
 * draw_tile_row must place the right tile pixel at every position for several borders and scrolls.
 * A column whose tile index is out of range must keep its old pixels. Striped tiles make each
 * expected pixel computable from its tile and column alone.
 */
#include "runtime/render/tile_spans.hpp"

#include "runtime/render/tile_blocks.hpp"

#include <gtest/gtest.h>

namespace orv2::render {
namespace {

// Tile t has colour (t + x) & 3 at column x of every row.
std::vector<video::DecodedTile> striped_tiles(std::size_t count) {
  std::vector<video::DecodedTile> tiles(count);
  for (std::size_t t = 0; t < count; ++t) {
    for (std::size_t i = 0; i < 64; ++i) {
      // Colour is (tile + column) & 3, so tile 2 at column 7 is colour 1, and neighbouring tiles
      // differ at every column.
      tiles[t][i] = static_cast<std::uint8_t>((t + i % 8) & 3);
    }
  }
  return tiles;
}

TEST(TileSpans, ShadingAppliesThePaletteToEveryPixel) {
  std::vector<ShadedTile> shaded;
  shade_tiles(striped_tiles(3), video::palette_output_bytes(false, 0x1B, 0), shaded);
  ASSERT_EQ(shaded.size(), 3u);
  EXPECT_EQ(shaded[0].pixel(0, 0), LayerPixel::background(0x00, 0));
  EXPECT_EQ(shaded[0].pixel(1, 0), LayerPixel::background(0x55, 1));
  EXPECT_EQ(shaded[2].pixel(7, 7), LayerPixel::background(0x55, 1));  // (2 + 7) & 3
}

TEST(TileSpans, ShadingStraightFromTheBlockMatchesDecodingThenShading) {
  std::vector<std::uint8_t> block(0x900);  // tiles 0x00..0x0F and 0x80..0xFF are inside
  for (std::size_t i = 0; i < block.size(); ++i) {
    // A varying fill gives the rows mixed bit patterns in both planes rather than a uniform value.
    block[i] = static_cast<std::uint8_t>(i * 29 + (i >> 5));
  }
  const video::ShadePalette palette = video::palette_output_bytes(true, 0x2D, 0);
  std::vector<ShadedTile> direct;
  shade_tiles_8800(block, 0, 256, palette, direct);
  std::vector<ShadedTile> reference;
  shade_tiles(decode_tiles_8800(block, 0, 256), palette, reference);
  ASSERT_EQ(direct.size(), 256u);
  for (int t = 0; t < 256; ++t) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        ASSERT_EQ(direct[static_cast<std::size_t>(t)].pixel(x, y), reference[static_cast<std::size_t>(t)].pixel(x, y))
            << "tile " << t << " at " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(direct[0x10].pixel(0, 0), LayerPixel::background(palette[0], 0));  // past the block
  std::vector<ShadedTile> part;
  // The output index is t - first, so part[1] holds tile 0x80.
  shade_tiles_8800(block, 0x7F, 0x81, palette, part);
  ASSERT_EQ(part.size(), 2u);
  EXPECT_EQ(part[1].pixel(3, 5), reference[0x80].pixel(3, 5));
}

TEST(TileSpans, TileRowsFollowTheScrollAcrossSpanBoundaries) {
  std::vector<ShadedTile> shaded;
  shade_tiles(striped_tiles(4), video::palette_output_bytes(true, 0xE4, 0), shaded);
  struct Case {
    int border, scroll_x;
  };
  for (const Case c : {Case{0, 0}, Case{0, 3}, Case{8, 5}, Case{8, -11}, Case{3, 13}}) {
    // Widths of 21 plus two borders are not multiples of eight, so the last span takes the partial
    // copy. With border 8 and scroll -11, pixel 0 is level x -19: column -3 (tile 1), pixel 5.
    std::vector<LayerPixel> row(static_cast<std::size_t>(21 + 2 * c.border));
    // Tile of level column n: n mod 4, so the pixel at level x has colour ((x >> 3) + (x & 7)) & 3.
    draw_tile_row(row, c.border, c.scroll_x, 2, shaded, [](int column) { return static_cast<std::size_t>(column & 3); });
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
      const int level_x = i - c.border + c.scroll_x;
      // Under this palette, the test expects each shade to equal its colour index.
      const auto colour = static_cast<std::uint8_t>(((level_x >> 3) + (level_x & 7)) & 3);
      EXPECT_EQ(row[static_cast<std::size_t>(i)], LayerPixel::background(colour, colour))
          << "border " << c.border << " scroll " << c.scroll_x << " at " << i;
    }
  }
}

TEST(TileSpans, ColumnsWithoutATileAreLeftAlone) {
  std::vector<ShadedTile> shaded;
  shade_tiles(striped_tiles(1), video::palette_output_bytes(false, 0xE4, 0), shaded);
  std::vector<LayerPixel> row(16, LayerPixel::background(0x11, 0));
  // Column 0 maps to tile 0 and column 1 to index 99, past the single tile, so only the first
  // eight pixels change.
  draw_tile_row(row, 0, 0, 0, shaded, [](int column) { return column == 0 ? std::size_t{0} : std::size_t{99}; });
  EXPECT_EQ(row[7], LayerPixel::background(0x00, 3));
  EXPECT_EQ(row[8], LayerPixel::background(0x11, 0));
}

}  // namespace
}  // namespace orv2::render
