/*
 * Times the shade-layer path of the renderer. fill_level_like builds a LayerStack with a patterned
 * bordered background, an opaque bottom window strip and sprite tiles. The benchmarks then compose
 * that stack into ComposedPlanes and flatten it into a ShadeFrame, reset the background layer
 * alone, decode a tile block, or run a level-like frame whose background is drawn row by row from
 * a metatile grid. The stack, planes and frame are created once per benchmark and reused by every
 * iteration.
 */
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "runtime/render/layers.hpp"
#include "runtime/render/tile_blocks.hpp"
#include "runtime/render/tile_spans.hpp"

namespace {

using orv2::render::LayerPixel;
using orv2::render::LayerStack;
using orv2::render::ObjectTile;
using orv2::render::WindowPixel;

// A stack shaped like a level frame: a patterned background drawn by tile rows, an opaque
// status strip in the window's bottom 8 rows and `sprites` object tiles spread over the view.
void fill_level_like(LayerStack& stack, int width, int height, int border, int sprites) {
  // This sizes the layer to width x height with border rows around it. The loop below fills every
  // row from -border to height + border - 1; for example, rows -8 to 151 for height 144 and border
  // 8.
  orv2::render::reset_shade_layer(stack, width, height, border, 0xFF, 0);
  for (int y = -border; y < height + border; ++y) {
    auto row = stack.background_row(y);
    for (std::size_t x = 0; x < row.size(); ++x) {
      // The colour cycles 0..3 from x / 8 + y / 8 + x. For example, x = 9, y = 0 gives 1 + 0 + 9 =
      // 10, and 10 & 3 = 2, stored with shade 2 * 0x55 = 0xAA.
      const auto colour = static_cast<std::uint8_t>((x / 8 + static_cast<std::size_t>(y) / 8 + x) & 3);
      row[x] = LayerPixel::background(static_cast<std::uint8_t>(colour * 0x55), colour);
    }
  }
  // The last 8 rows of the view get an opaque window pixel in every column; for height 144 these
  // are rows 136 to 143.
  for (int y = height - 8; y < height; ++y) {
    for (auto& cell : stack.window_row(y)) {
      cell = WindowPixel::present(0x00, 3);
    }
  }
  for (int i = 0; i < sprites; ++i) {
    ObjectTile tile{};
    // Every third pixel (p % 3 == 0) is object colour 2. Of the rest, multiples of 5 get colour 1
    // and the others colour 0, all with 0xAA. For example, p = 5 gives colour 1 and p = 6 gives
    // colour 2.
    for (std::size_t p = 0; p < 64; ++p) {
      tile.pixels[p] = (p % 3 == 0) ? LayerPixel::object(2, 0) : LayerPixel::object(p % 5 == 0 ? 1 : 0, 0xAA);
    }
    // Tiles step 37 and 23 pixels modulo the view and are shifted 4 up and left, so some hang off
    // the top or left edge. For example, i = 0 sits at -4, -4, and i = 5 at width 160 and height
    // 144 sits at 21, 111.
    tile.x = (i * 37) % width - 4;
    tile.y = (i * 23) % height - 4;
    stack.objects.push_back(tile);
  }
}

void BM_ComposeAndFlattenShade(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int scale = static_cast<int>(state.range(2));
  // Any non-zero fourth argument gives an 8-pixel border; the compose call then gets 3 and -2
  // instead of 0 and 0.
  const int border = state.range(3) != 0 ? 8 : 0;
  LayerStack stack;
  fill_level_like(stack, width, height, border, 40);
  orv2::render::ComposedPlanes planes;
  orv2::video::ShadeFrame frame;
  for (auto _ : state) {
    orv2::render::compose_layers_shade_into(stack, scale, border != 0 ? 3 : 0, border != 0 ? -2 : 0, planes);
    orv2::render::flatten_layers_into(planes, frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
// width, height, scale, smoothing border
BENCHMARK(BM_ComposeAndFlattenShade)
    ->Args({160, 144, 1, 0})
    ->Args({160, 144, 1, 1})
    ->Args({672, 288, 1, 0})
    ->Args({672, 288, 1, 1})
    ->Args({160, 144, 3, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_ResetShadeLayer(benchmark::State& state) {
  LayerStack stack;
  // One untimed reset sizes the stack, so every timed reset starts from a stack already at 672 x
  // 288 with border 8.
  orv2::render::reset_shade_layer(stack, 672, 288, 8, 0xFF, 0);
  for (auto _ : state) {
    orv2::render::reset_shade_layer(stack, 672, 288, 8, 0xFF, 0);
    benchmark::DoNotOptimize(stack.background.data());
  }
}
BENCHMARK(BM_ResetShadeLayer)->Unit(benchmark::kMicrosecond);

void BM_DecodeTiles8800(benchmark::State& state) {
  // The bytes follow i * 7 + 3 truncated to a byte (3, 10, 17, ...), and all 256 tiles from offset
  // 0 are decoded each iteration.
  std::vector<std::uint8_t> block(4096);
  for (std::size_t i = 0; i < block.size(); ++i) {
    block[i] = static_cast<std::uint8_t>(i * 7 + 3);
  }
  orv2::video::TileSet tiles;
  for (auto _ : state) {
    orv2::render::decode_tiles_8800_into(block, 0, 256, tiles);
    benchmark::DoNotOptimize(tiles.data());
  }
}
BENCHMARK(BM_DecodeTiles8800)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The work of a level frame through these helpers, without the level's own rules (ring,
// overrides, margins): decode and shade the tile block, draw every bordered background row by
// tile spans from a metatile grid, an opaque status strip, 40 sprite tiles, compose, flatten.
void BM_TileRowFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int border = 8;
  std::vector<std::uint8_t> block(4096);
  for (std::size_t i = 0; i < block.size(); ++i) {
    block[i] = static_cast<std::uint8_t>(i * 13 + 5);
  }
  // A 64 x 32 metatile grid; metatile m has tiles m, m + 1, m + 2, m + 3.
  std::vector<std::uint8_t> layout(64 * 32);
  for (std::size_t i = 0; i < layout.size(); ++i) {
    // (i * 7) % 60 keeps metatiles within 0..59, so the tile index the lambda returns, metatile +
    // 0 or 2 + 0 or 1, is at most 62.
    layout[i] = static_cast<std::uint8_t>((i * 7) % 60);
  }
  LayerStack stack;
  fill_level_like(stack, width, height, border, 40);
  // This copy of the 40 sprite tiles is put back into stack.objects each iteration, so every frame
  // composes the same 40.
  const auto sprites = stack.objects;
  std::vector<orv2::render::ShadedTile> shaded;
  orv2::render::ComposedPlanes planes;
  orv2::video::ShadeFrame frame;
  const int scroll_x = 300;
  const int scroll_y = 70;
  for (auto _ : state) {
    // Decoding and shading sit inside the loop, so each timed frame pays for them along with the
    // drawing.
    orv2::render::shade_tiles_8800(block, 0, 256, orv2::video::palette_output_bytes(false, 0xE4, 0), shaded);
    orv2::render::reset_shade_layer(stack, width, height, border, 0xFF, 0);
    for (int y = -border; y < height + border; ++y) {
      const int level_y = y + scroll_y;
      const std::size_t metatile_row = static_cast<std::size_t>(level_y >> 4) & 31;
      const int quadrant_row = ((level_y >> 3) & 1) * 2;
      orv2::render::draw_tile_row(
          stack.background_row(y), border, scroll_x, level_y & 7, shaded, [&](int column) {
            // column >> 1, wrapped to 64, picks the metatile in the row, and column & 1 adds 0 or
            // 1. For example, metatile 7 with quadrant_row 2 in an odd column gives tile 10.
            const std::uint8_t metatile =
                layout[metatile_row * 64 + (static_cast<std::size_t>(column >> 1) & 63)];
            return static_cast<std::size_t>((metatile + quadrant_row + (column & 1)) & 0xFF);
          });
    }
    for (int y = height - 8; y < height; ++y) {
      for (auto& cell : stack.window_row(y)) {
        cell = WindowPixel::present(0x00, 3);
      }
    }
    stack.objects.assign(sprites.begin(), sprites.end());
    // This uses scale 1 with the same 3 and -2 that the bordered cases of
    // BM_ComposeAndFlattenShade pass.
    orv2::render::compose_layers_shade_into(stack, 1, 3, -2, planes);
    orv2::render::flatten_layers_into(planes, frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_TileRowFrame)->Args({160, 144})->Args({672, 288})->Unit(benchmark::kMicrosecond);

}  // namespace
