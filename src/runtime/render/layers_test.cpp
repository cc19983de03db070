/*
 * Exercises the layer compositor through its public calls: stack construction, window pasting in
 * both pixel forms, scaling by repetition, background offsets clamped at the border, object tile
 * priority and clipping, flattening, and reuse of earlier buffers. The helpers build a background
 * whose every pixel is distinct, so each expected output can be read back from the stack itself
 * rather than recomputed. Every test composes a fresh or rebuilt stack and inspects the output
 * planes by row-major index.
 */
#include "runtime/render/layers.hpp"

#include <gtest/gtest.h>

namespace orv2::render {
namespace {

// A stack whose background pixel at view (x, y) has the value 10 * (y + border) + x + border
// (its plane index, for narrow views) and colour index (x & 3).
LayerStack numbered_stack(int width, int height, int border) {
  // Starts from an all-zero background and then overwrites every bordered pixel, window left
  // absent.
  LayerStack stack = shade_layer_with_border(width, height, border, 0, 0);
  for (int y = -border; y < height + border; ++y) {
    for (int x = -border; x < width + border; ++x) {
      // background_at takes view coordinates, so with border 8 the view pixel (-8, -8) gets value
      // 0 and (0, 0) gets 10 * 8 + 8 = 88; values past 255 wrap in the uint8_t cast.
      stack.background_at(x, y) =
          LayerPixel::background(static_cast<std::uint8_t>(10 * (y + border) + x + border), static_cast<std::uint8_t>(x & 3));
    }
  }
  return stack;
}

// All 64 pixels share one code and value; the offsets stay 0 from the value-initialised tile.
ObjectTile solid_tile(int x, int y, std::uint8_t code, std::uint8_t value) {
  ObjectTile tile{};
  tile.pixels.fill(LayerPixel::object(code, value));
  tile.x = x;
  tile.y = y;
  return tile;
}

// Both helpers index the output planes row-major, y * width + x, in output pixels.
LayerPixel object_at(const ComposedPlanes& planes, int x, int y) {
  return planes.objects[static_cast<std::size_t>(y * planes.width + x)];
}

LayerPixel background_at(const ComposedPlanes& planes, int x, int y) {
  return planes.background[static_cast<std::size_t>(y * planes.width + x)];
}

// Border 8 on a 4x3 view gives a (4 + 16) x (3 + 16) background, while the window is unbordered at
// 4 x 3; the sample window check relies on flag 2 being the absent flag.
TEST(Layers, ConstructorsFillTheBackgroundAndLeaveTheWindowAbsent) {
  const LayerStack shade = shade_layer_with_border(4, 3, 8, 0x55, 2);
  EXPECT_EQ(shade.background.size(), 20u * 19u);
  EXPECT_EQ(shade.window.size(), 12u);
  for (const LayerPixel& p : shade.background) {
    ASSERT_EQ(p, LayerPixel::background(0x55, 2));
  }
  for (const WindowPixel& w : shade.window) {
    ASSERT_EQ(w, (WindowPixel{0, 0, 0}));
  }
  const SampleLayerStack sample = rgb_layer_with_border(2, 2, 0, {1, 3, 6});
  EXPECT_EQ(sample.background, std::vector<video::VqxSample>(4, video::VqxSample{1, 3, 6}));
  EXPECT_EQ(sample.window, std::vector<video::VqxSample>(4, video::VqxSample{2, 0, 0}));
  EXPECT_EQ(rgb_fill({2, 1, 1}, 3), std::vector<video::VqxSample>(3, video::VqxSample{2, 1, 1}));
}

// The tile at view column 1 spans columns 1..8 and rows 0..7, clipped to 1..5 and 0..3; its empty
// corner pixel 0 leaves output (1, 0) empty.
TEST(Layers, ScaleOneWithoutOffsetsPastesTheWindowOverTheBackground) {
  LayerStack stack = numbered_stack(6, 4, 0);
  stack.window_at(2, 1) = WindowPixel::present(0xEE, 3);
  stack.window_at(5, 3) = WindowPixel{3, 0xDD, 0};  // any flag with bit 0 set is present
  stack.window_at(0, 0) = WindowPixel{2, 0xCC, 1};  // bit 0 clear: absent
  stack.objects.push_back(solid_tile(1, 0, kObjectInFront, 0x99));
  stack.objects.back().pixels[0] = LayerPixel::object(kObjectEmpty, 0x77);

  const ComposedPlanes planes = compose_layers_shade(stack, 1, 0, 0);
  ASSERT_EQ(planes.width, 6);
  ASSERT_EQ(planes.height, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      LayerPixel expected = stack.background_at(x, y);
      if (x == 2 && y == 1) {
        expected = LayerPixel::background(0xEE, 3);
      } else if (x == 5 && y == 3) {
        expected = LayerPixel::background(0xDD, 0);
      }
      EXPECT_EQ(background_at(planes, x, y), expected) << x << "," << y;
      const bool covered = x >= 1 && !(x == 1 && y == 0);
      // Empty object cells hold kEmptyObject, value 0, not the 0x77 of the tile's empty pixel,
      // because claim never writes an empty pixel.
      EXPECT_EQ(object_at(planes, x, y), covered ? LayerPixel::object(0, 0x99) : LayerPixel::object(2, 0))
          << x << "," << y;
    }
  }
  // Flattening picks the object value wherever the object code is not empty, else the background
  // value.
  const video::ShadeFrame frame = flatten_layers(planes);
  EXPECT_EQ(frame.width, 6);
  EXPECT_EQ(frame.pixels[0], 0);     // background value of (0, 0)
  EXPECT_EQ(frame.pixels[1], 1);     // the tile's empty corner shows the background
  EXPECT_EQ(frame.pixels[2], 0x99);  // object
}

// A 40-cell row is 120 bytes: two 48-byte blocks cover cells 0..31 and the byte loop covers
// 32..39, so each case places one cell in a different part of the scan.
TEST(Layers, WindowCellsAnywhereInAWideRowArePasted) {
  struct Case {
    int x;
    WindowPixel cell;
    bool present;
  };
  // Columns 0..15 and 16..31 are scanned in blocks, 32..39 one by one.
  const Case cases[] = {
      {0, {1, 9, 1}, true},   {15, {1, 9, 1}, true},  {20, {1, 9, 1}, true},  {31, {3, 9, 1}, true},
      {32, {1, 9, 1}, true},  {39, {1, 9, 1}, true},  {20, {2, 9, 1}, false}, {39, {0, 9, 3}, false},
      {5, {0xFE, 9, 1}, false},
  };
  // Scale 2 sends the row through the column map instead of the contiguous copy, so both paths see
  // each cell.
  for (const Case& c : cases) {
    for (const int scale : {1, 2}) {
      LayerStack stack = numbered_stack(40, 2, 0);
      stack.window_at(c.x, 1) = c.cell;
      const ComposedPlanes planes = compose_layers_shade(stack, scale, 0, 0);
      const LayerPixel expected =
          c.present ? LayerPixel::background(c.cell.value, c.cell.colour) : stack.background_at(c.x, 1);
      // Output (x * scale, scale) is the top-left of the block showing view pixel (x, 1).
      EXPECT_EQ(background_at(planes, c.x * scale, scale), expected) << "x " << c.x << " scale " << scale;
    }
  }
  // In the sample form only flag 2 means absent, so {1, 0, 0} is present; 3, 17 and 38 land in the
  // first block, the second block and the byte tail.
  for (const int x : {3, 17, 38}) {
    SampleLayerStack stack = rgb_layer_with_border(40, 1, 0, {0, 1, 1});
    stack.window_at(x, 0) = {2, 3, 3};  // absent whatever its other bytes say
    stack.window_at(x + 1, 0) = {1, 0, 0};
    const SampleComposedPlanes planes = compose_layers_rgb(stack, 1, 0, 0);
    EXPECT_EQ(planes.background[static_cast<std::size_t>(x)], (video::VqxSample{0, 1, 1})) << x;
    EXPECT_EQ(planes.background[static_cast<std::size_t>(x + 1)], (video::VqxSample{1, 0, 0})) << x;
  }
}

// With no border, output (x, y) shows view (x / 3, y / 3), whose value is 10 * (y / 3) + x / 3;
// rows 1 and 2 of each block come from the repeated-row copy.
TEST(Layers, ScaleThreeRepeatsEveryRowAndColumnThreeTimes) {
  const LayerStack stack = numbered_stack(3, 2, 0);
  const ComposedPlanes planes = compose_layers_shade(stack, 3, 0, 0);
  ASSERT_EQ(planes.width, 9);
  ASSERT_EQ(planes.height, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(background_at(planes, x, y).background_value(), 10 * (y / 3) + x / 3) << x << "," << y;
    }
  }
}

// The shown plane column is clamp(floor((out - offset) / 2) + border, 0, 5 + 2 * border - 1): for
// {8, 5, 0} that is floor(-5 / 2) + 8 = 5, view -3; for {8, -40, 9} floor(49 / 2) + 8 = 32 clamps
// to 20, view 12.
TEST(Layers, OffsetsMoveTheBackgroundUpToTheBorderButNeverTheWindow) {
  struct Case {
    int border;
    int offset_x;
    int out_x;
    int view_x;  // the view column shown
  };
  const Case cases[] = {
      {8, 5, 0, -3}, {8, 5, 1, -2}, {8, 5, 4, -1}, {8, 5, 6, 0},
      {0, 5, 0, 0},  {0, 5, 4, 0},  {8, 40, 0, -8},  // beyond the border the edge column repeats
      {8, -3, 0, 1}, {8, -3, 8, 5}, {8, -40, 9, 12},
  };
  for (const Case& c : cases) {
    LayerStack stack = numbered_stack(5, 2, c.border);
    stack.window_at(1, 1) = WindowPixel::present(0xEE, 1);
    const ComposedPlanes planes = compose_layers_shade(stack, 2, c.offset_x, 0);
    EXPECT_EQ(background_at(planes, c.out_x, 0), stack.background_at(std::clamp(c.view_x, -c.border, 4 + c.border), 0))
        << "border " << c.border << " offset " << c.offset_x << " out " << c.out_x;
    // Window columns use out / scale with no offset, so window cell (1, 1) always fills outputs
    // 2..3 in rows 2..3.
    for (int y : {2, 3}) {
      for (int x : {2, 3}) {
        EXPECT_EQ(background_at(planes, x, y), LayerPixel::background(0xEE, 1)) << "window at " << x << "," << y;
      }
    }
  }
}

// Rows follow the same floor map as columns; output row 7 gives floor((7 - 3) / 2) = 2.
TEST(Layers, VerticalOffsetsUseTheRowMap) {
  LayerStack stack = numbered_stack(2, 4, 8);
  const ComposedPlanes planes = compose_layers_shade(stack, 2, 0, 3);
  // floor((0 - 3) / 2) = -2; floor((3 - 3) / 2) = 0.
  EXPECT_EQ(background_at(planes, 0, 0), stack.background_at(0, -2));
  EXPECT_EQ(background_at(planes, 0, 3), stack.background_at(0, 0));
  EXPECT_EQ(background_at(planes, 0, 7), stack.background_at(0, 2));
}

TEST(Layers, EarlierTilesWinAndLaterTilesFillWhatIsLeft) {
  LayerStack stack = numbered_stack(16, 8, 0);
  ObjectTile first = solid_tile(0, 0, kObjectInFront, 0x11);
  for (int r = 0; r < 8; ++r) {
    first.pixels[static_cast<std::size_t>(r * 8 + 7)] = LayerPixel::object(kObjectEmpty, 0);  // see-through column
  }
  stack.objects.push_back(first);
  stack.objects.push_back(solid_tile(4, 0, kObjectInFront, 0x22));
  const ComposedPlanes planes = compose_layers_shade(stack, 1, 0, 0);
  EXPECT_EQ(object_at(planes, 3, 0).object_value(), 0x11);
  EXPECT_EQ(object_at(planes, 6, 0).object_value(), 0x11);
  EXPECT_EQ(object_at(planes, 7, 0).object_value(), 0x22);  // left empty by the first tile
  EXPECT_EQ(object_at(planes, 11, 0).object_value(), 0x22);
  EXPECT_EQ(object_at(planes, 12, 0).object_code(), kObjectEmpty);
}

// The behind tile is hidden wherever the colour index x & 3 is non-zero, so the later in-front
// tile fills those cells; at colour 0 the behind pixel claims the cell and blocks it.
TEST(Layers, BehindBackgroundPixelsGiveWayToColoursOneToThree) {
  // Background colour index is x & 3: columns 0 and 4 are colour 0.
  LayerStack stack = numbered_stack(8, 8, 0);
  stack.objects.push_back(solid_tile(0, 0, kObjectBehind, 0x33));
  stack.objects.push_back(solid_tile(0, 0, kObjectInFront, 0x44));
  const ComposedPlanes planes = compose_layers_shade(stack, 1, 0, 0);
  for (int x = 0; x < 8; ++x) {
    const LayerPixel expected = (x & 3) == 0 ? LayerPixel::object(kObjectBehind, 0x33) : LayerPixel::object(0, 0x44);
    EXPECT_EQ(object_at(planes, x, 5), expected) << x;
  }
  const video::ShadeFrame frame = flatten_layers(planes);
  // Flattening ignores the priority code, so a claimed behind pixel shows its own value.
  EXPECT_EQ(frame.pixels[0], 0x33);  // a behind pixel over colour 0 shows
  EXPECT_EQ(frame.pixels[1], 0x44);
}

// The behind rule reads the background plane after the window paste, so the window's colour
// replaces the underlying background colour at those cells.
TEST(Layers, WindowColourDecidesTheBehindRule) {
  LayerStack stack = numbered_stack(8, 8, 0);
  stack.window_at(0, 0) = WindowPixel::present(0xEE, 2);  // over background colour 0
  stack.window_at(1, 0) = WindowPixel::present(0xEE, 0);  // over background colour 1
  stack.objects.push_back(solid_tile(0, 0, kObjectBehind, 0x33));
  const ComposedPlanes planes = compose_layers_shade(stack, 1, 0, 0);
  EXPECT_EQ(object_at(planes, 0, 0).object_code(), kObjectEmpty);
  EXPECT_EQ(object_at(planes, 1, 0).object_value(), 0x33);
}

// Tile origin is scale * x + offset_x; for {-8, 0, 1, 2} it is -15 and ends at 1, covering one
// column, while {-4, 0, -8, 2} ends exactly at 0 and is skipped.
TEST(Layers, TilesAreClippedAtTheEdges) {
  struct Case {
    int x, y, offset_x, scale;
    int covered_columns;  // output columns 0.. that show the tile in row 0..
  };
  const Case cases[] = {
      {-8, 0, 0, 1, 0}, {-7, 0, 0, 1, 1}, {-7, 0, 0, 3, 3}, {-8, 0, 1, 2, 1}, {-4, 0, -8, 2, 0}, {0, -8, 0, 1, 0},
  };
  for (const Case& c : cases) {
    LayerStack stack = numbered_stack(16, 8, 0);
    stack.objects.push_back(solid_tile(c.x, c.y, kObjectInFront, 0x55));
    stack.objects.back().offset_x = c.offset_x;
    const ComposedPlanes planes = compose_layers_shade(stack, c.scale, 0, 0);
    int covered = 0;
    for (int x = 0; x < planes.width; ++x) {
      covered += object_at(planes, x, 0).object_code() != kObjectEmpty ? 1 : 0;
    }
    EXPECT_EQ(covered, c.covered_columns) << c.x << "," << c.y << " offset " << c.offset_x << " scale " << c.scale;
  }
  // Beyond the right and bottom edges, and at huge positions, nothing is drawn and nothing fails.
  LayerStack stack = numbered_stack(16, 8, 0);
  stack.objects.push_back(solid_tile(16, 0, kObjectInFront, 1));
  stack.objects.push_back(solid_tile(0, 8, kObjectInFront, 1));
  // Origins are computed in 64 bits, so scale 2 on INT32_MAX cannot overflow; this origin lies
  // past the right edge and the tile is skipped.
  stack.objects.push_back(solid_tile(INT32_MAX, INT32_MIN, kObjectInFront, 1));
  // At scale 2 this tile spans outputs 24..39 by 8..23 on a 32x16 plane, leaving 8 x 8 cells
  // inside.
  stack.objects.push_back(solid_tile(12, 4, kObjectInFront, 0x66));
  const ComposedPlanes planes = compose_layers_shade(stack, 2, 0, 0);
  int covered = 0;
  for (const LayerPixel& p : planes.objects) {
    covered += p.object_code() != kObjectEmpty ? 1 : 0;
  }
  EXPECT_EQ(covered, 8 * 8);  // the quarter of the last tile that lies inside, at scale 2
}

// The origin is 2 * 1 + 3 = 5 output pixels, so the tile covers columns 5..20.
TEST(Layers, ObjectOffsetsAreOutputPixels) {
  LayerStack stack = numbered_stack(16, 8, 0);
  stack.objects.push_back(solid_tile(1, 0, kObjectInFront, 0x55));
  stack.objects.back().offset_x = 3;
  const ComposedPlanes planes = compose_layers_shade(stack, 2, 0, 0);
  EXPECT_EQ(object_at(planes, 4, 0).object_code(), kObjectEmpty);
  EXPECT_EQ(object_at(planes, 5, 0).object_value(), 0x55);
  EXPECT_EQ(object_at(planes, 20, 0).object_value(), 0x55);
  EXPECT_EQ(object_at(planes, 21, 0).object_code(), kObjectEmpty);
}

// At scale 3 output x shows tile column (x + 2) / 3: output 0 starts mid-column at repeat 2, so
// column 1 begins at output 1, and coverage ends before output 22.
TEST(Layers, ScaledTilesClippedOnTheLeftKeepTheirColumns) {
  LayerStack stack = numbered_stack(16, 8, 0);
  ObjectTile tile{};
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      tile.pixels[static_cast<std::size_t>(r * 8 + c)] = LayerPixel::object(0, static_cast<std::uint8_t>(16 * r + c));
    }
  }
  tile.x = -1;
  tile.y = -1;
  tile.offset_x = 1;  // origin (-2, -3) at scale 3
  stack.objects.push_back(tile);
  const ComposedPlanes planes = compose_layers_shade(stack, 3, 0, 0);
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 22; ++x) {
      const int c = (x + 2) / 3;
      const int r = (y + 3) / 3;
      EXPECT_EQ(object_at(planes, x, y), LayerPixel::object(0, static_cast<std::uint8_t>(16 * r + c))) << x << "," << y;
    }
  }
  EXPECT_EQ(object_at(planes, 22, 0).object_code(), kObjectEmpty);
  EXPECT_EQ(object_at(planes, 0, 21).object_code(), kObjectEmpty);
}

// The sample form treats flag 0 as present and never hides an object pixel, passing every whole
// sample through unchanged.
TEST(Layers, SampleFormKeepsWholeSamplesAndLeavesPriorityToTheColourModel) {
  SampleLayerStack stack = rgb_layer_with_border(8, 8, 0, {0, 3, 1});
  stack.window_at(0, 0) = {0, 1, 7};  // flag 0 is present in the sample form
  stack.window_at(1, 0) = {2, 1, 7};  // flag 2 is absent
  SampleObjectTile tile{};
  tile.pixels.fill({1, 2, 5});  // behind, over colour 3: still written
  tile.pixels[0] = kAbsentSample;
  stack.objects.push_back(tile);
  const SampleComposedPlanes planes = compose_layers_rgb(stack, 1, 0, 0);
  EXPECT_EQ(planes.background[0], (video::VqxSample{0, 1, 7}));
  EXPECT_EQ(planes.background[1], (video::VqxSample{0, 3, 1}));
  EXPECT_EQ(planes.objects[0], kAbsentSample);
  EXPECT_EQ(planes.objects[1], (video::VqxSample{1, 2, 5}));
}

// The reused planes and frame first hold a 12x12 composition, so the second compose must resize
// and overwrite every cell, column map and repeated-row state included.
TEST(Layers, ComposingIntoEarlierPlanesGivesTheSameResult) {
  LayerStack stack = numbered_stack(8, 6, 8);
  stack.objects.push_back(solid_tile(2, 2, kObjectInFront, 0x77));
  ComposedPlanes reused = compose_layers_shade(numbered_stack(3, 3, 0), 4, 1, 1);
  video::ShadeFrame frame = flatten_layers(reused);
  compose_layers_shade_into(stack, 2, -3, 5, reused);
  flatten_layers_into(reused, frame);
  const ComposedPlanes fresh = compose_layers_shade(stack, 2, -3, 5);
  EXPECT_EQ(reused.background, fresh.background);
  EXPECT_EQ(reused.objects, fresh.objects);
  EXPECT_EQ(frame.pixels, flatten_layers(fresh).pixels);
}

}  // namespace
}  // namespace orv2::render
