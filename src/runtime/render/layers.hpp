#pragma once

// The layer buffers of a picture (a bordered background plane, a window plane and a list of
// 8x8 object tiles) and their composition at an integer output scale, in two forms that share
// one algorithm: the shade form, whose values are shade bytes or palette tokens, and the sample
// form, whose values are colour-model samples.
//
// Callers build a stack, write background pixels and window cells directly (whole rows at a
// time through background_row and window_row), append object tiles in priority order and
// compose once. The *_into forms reuse the buffers of an earlier frame, so a frame of
// unchanged size allocates nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/video/picture.hpp"
#include "core/video/vqx.hpp"

namespace orv2::render {

// Priority codes of an object-form LayerPixel.
inline constexpr std::uint8_t kObjectInFront = 0;  // in front of the background
inline constexpr std::uint8_t kObjectBehind = 1;   // behind background colour indices 1..3
inline constexpr std::uint8_t kObjectEmpty = 2;    // no object pixel

// One pixel of a shade-form plane, 2 bytes; its reading depends on the plane it lies in.
struct LayerPixel {
  std::uint8_t byte0;  // background: output value;  object: priority code
  std::uint8_t byte1;  // background: colour index 0..3;  object: output value

  static constexpr LayerPixel background(std::uint8_t value, std::uint8_t colour) { return {value, colour}; }
  static constexpr LayerPixel object(std::uint8_t code, std::uint8_t value) { return {code, value}; }
  constexpr std::uint8_t background_value() const { return byte0; }
  constexpr std::uint8_t background_colour() const { return byte1; }
  constexpr std::uint8_t object_code() const { return byte0; }
  constexpr std::uint8_t object_value() const { return byte1; }
  friend bool operator==(const LayerPixel&, const LayerPixel&) = default;
};

// One cell of the shade-form window plane, 3 bytes; all zero is absent.
struct WindowPixel {
  std::uint8_t flag;    // bit 0 set: present
  std::uint8_t value;   // output value
  std::uint8_t colour;  // colour index 0..3

  static constexpr WindowPixel present(std::uint8_t value, std::uint8_t colour) { return {1, value, colour}; }
  constexpr bool is_present() const { return (flag & 1) != 0; }
  friend bool operator==(const WindowPixel&, const WindowPixel&) = default;
};

// A sample-form window cell with this flag is absent.
inline constexpr video::VqxSample kAbsentSample = {video::kVqxNoObject, 0, 0};

// One drawn 8x8 sprite tile.
template <class Pixel>
struct BasicObjectTile {
  std::array<Pixel, 64> pixels;  // row-major: pixel (c, r) at 8r + c; code / flag 2 is empty
  std::int32_t x = 0;            // view column of the top-left pixel, may lie outside the view
  std::int32_t y = 0;            // view row of the top-left pixel
  std::int32_t offset_x = 0;     // extra displacement in output pixels (after scaling)
  std::int32_t offset_y = 0;
};

template <class Background, class Window, class Object>
struct BasicLayerStack {
  int width = 0;   // view width in view pixels, at least 1
  int height = 0;  // view height, at least 1
  int border = 0;  // extra background pixels on every side
  // (width + 2 border) x (height + 2 border); view pixel (x, y) for x, y from -border.
  std::vector<Background> background;
  std::vector<Window> window;                    // width x height, not bordered
  std::vector<BasicObjectTile<Object>> objects;  // earlier tiles win where they overlap

  int background_stride() const { return width + 2 * border; }
  // A whole bordered row: element 0 is view column -border.
  std::span<Background> background_row(int y) {
    return std::span<Background>(background).subspan(
        static_cast<std::size_t>(y + border) * static_cast<std::size_t>(background_stride()),
        static_cast<std::size_t>(background_stride()));
  }
  Background& background_at(int x, int y) { return background_row(y)[static_cast<std::size_t>(x + border)]; }
  std::span<Window> window_row(int y) {
    return std::span<Window>(window).subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                                             static_cast<std::size_t>(width));
  }
  Window& window_at(int x, int y) { return window_row(y)[static_cast<std::size_t>(x)]; }
};

using ObjectTile = BasicObjectTile<LayerPixel>;
using SampleObjectTile = BasicObjectTile<video::VqxSample>;
using LayerStack = BasicLayerStack<LayerPixel, WindowPixel, LayerPixel>;
using SampleLayerStack = BasicLayerStack<video::VqxSample, video::VqxSample, video::VqxSample>;

// Which background and window cells an output pixel shows.
struct ColumnPair {
  std::int32_t window;      // window column (or row)
  std::int32_t background;  // background plane column (or row), border included
};

// The result of composition at scale s: two planes of (s * width) x (s * height) cells.
template <class Pixel>
struct BasicComposedPlanes {
  int width = 0;
  int height = 0;
  std::vector<Pixel> background;  // the window cell where present, else the background pixel
  std::vector<Pixel> objects;     // code / flag 2 where no object pixel landed
  std::vector<ColumnPair> columns;  // working column map, kept to be reused by the next frame
};

using ComposedPlanes = BasicComposedPlanes<LayerPixel>;
using SampleComposedPlanes = BasicComposedPlanes<video::VqxSample>;

// A shade-form stack whose background is all (value, colour_index), window all absent and no
// object tiles.
LayerStack shade_layer_with_border(int width, int height, int border, std::uint8_t value, std::uint8_t colour_index);
void reset_shade_layer(LayerStack& stack, int width, int height, int border, std::uint8_t value,
                       std::uint8_t colour_index);

// A sample-form stack whose background is all `sample`, window all absent and no object tiles.
SampleLayerStack rgb_layer_with_border(int width, int height, int border, video::VqxSample sample);
void reset_rgb_layer(SampleLayerStack& stack, int width, int height, int border, video::VqxSample sample);

// Composes at `scale` (at least 1); the offsets move only the background, by output pixels.
ComposedPlanes compose_layers_shade(const LayerStack& stack, int scale, int offset_x, int offset_y);
void compose_layers_shade_into(const LayerStack& stack, int scale, int offset_x, int offset_y, ComposedPlanes& out);
SampleComposedPlanes compose_layers_rgb(const SampleLayerStack& stack, int scale, int offset_x, int offset_y);
void compose_layers_rgb_into(const SampleLayerStack& stack, int scale, int offset_x, int offset_y,
                             SampleComposedPlanes& out);

// The object value where an object pixel landed, else the background value.
video::ShadeFrame flatten_layers(const ComposedPlanes& planes);
void flatten_layers_into(const ComposedPlanes& planes, video::ShadeFrame& out);

// n copies of one sample; a sample whose flag is 2 is absent.
std::vector<video::VqxSample> rgb_fill(video::VqxSample value, std::size_t n);

}  // namespace orv2::render
