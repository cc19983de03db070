#include "runtime/render/layers.hpp"

#include <algorithm>
#include <array>
#include <cassert>

namespace orv2::render {
namespace {

// What the compositor needs to know of a pixel form.
struct ShadeForm {
  using Stack = LayerStack;
  using Planes = ComposedPlanes;
  using Pixel = LayerPixel;
  static constexpr LayerPixel kEmptyObject = LayerPixel::object(kObjectEmpty, 0);
  // A cell is present when (byte ^ kWindowXor) & kWindowMask is non-zero for its flag byte.
  static constexpr std::array<std::uint8_t, 3> kWindowXor = {0, 0, 0};
  static constexpr std::array<std::uint8_t, 3> kWindowMask = {1, 0, 0};
  static bool window_present(const WindowPixel& cell) { return cell.is_present(); }
  static LayerPixel window_output(const WindowPixel& cell) { return LayerPixel::background(cell.value, cell.colour); }
  static bool object_empty(const LayerPixel& pixel) { return pixel.object_code() == kObjectEmpty; }
  // A behind-background pixel gives way to background colours 1..3 and leaves the cell empty.
  static bool object_hidden(const LayerPixel& pixel, const LayerPixel& background) {
    return pixel.object_code() == kObjectBehind && background.background_colour() != 0;
  }
};

struct SampleForm {
  using Stack = SampleLayerStack;
  using Planes = SampleComposedPlanes;
  using Pixel = video::VqxSample;
  static constexpr video::VqxSample kEmptyObject = kAbsentSample;
  static constexpr std::array<std::uint8_t, 3> kWindowXor = {video::kVqxNoObject, 0, 0};
  static constexpr std::array<std::uint8_t, 3> kWindowMask = {0xFF, 0, 0};
  static bool window_present(const video::VqxSample& cell) { return cell.flag != video::kVqxNoObject; }
  static video::VqxSample window_output(const video::VqxSample& cell) { return cell; }
  static bool object_empty(const video::VqxSample& pixel) { return pixel.flag == video::kVqxNoObject; }
  // The colour model decides behind-background pixels itself when the planes are coloured.
  static bool object_hidden(const video::VqxSample&, const video::VqxSample&) { return false; }
};

static_assert(sizeof(WindowPixel) == 3 && sizeof(video::VqxSample) == 3 && sizeof(LayerPixel) == 2);

// Whether any cell of a window row is present. Most rows hold no window at all, so the row is
// scanned as bytes in blocks of 16 cells, which the compiler turns into vector operations.
template <class Form, class Cell>
bool window_row_present(const Cell* row, int width) {
  constexpr std::size_t kBlock = 48;  // 16 cells of 3 bytes
  constexpr auto pattern = [](const std::array<std::uint8_t, 3>& cell) {
    std::array<std::uint8_t, kBlock> out{};
    for (std::size_t i = 0; i < kBlock; ++i) {
      out[i] = cell[i % 3];
    }
    return out;
  };
  static constexpr std::array<std::uint8_t, kBlock> kXor = pattern(Form::kWindowXor);
  static constexpr std::array<std::uint8_t, kBlock> kMask = pattern(Form::kWindowMask);
  const auto* bytes = reinterpret_cast<const unsigned char*>(row);
  const std::size_t total = static_cast<std::size_t>(width) * 3;
  std::size_t i = 0;
  for (; i + kBlock <= total; i += kBlock) {
    unsigned char any = 0;
    for (std::size_t j = 0; j < kBlock; ++j) {
      any |= static_cast<unsigned char>((bytes[i + j] ^ kXor[j]) & kMask[j]);
    }
    if (any != 0) {
      return true;
    }
  }
  for (; i < total; ++i) {
    if (((bytes[i] ^ kXor[i % 3]) & kMask[i % 3]) != 0) {
      return true;
    }
  }
  return false;
}

// Fills a buffer of `rows` x `width` cells: one row cell by cell, the others as block copies.
template <class Cell>
void fill_rows(std::vector<Cell>& buffer, std::size_t width, std::size_t rows, Cell value) {
  buffer.resize(width * rows);
  Cell* const cells = buffer.data();
  std::fill_n(cells, width, value);
  for (std::size_t y = 1; y < rows; ++y) {
    std::copy_n(cells, width, cells + y * width);
  }
}

int floor_div(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

ColumnPair map_line(int out, int scale, int offset, int border, int extent) {
  const int background = std::clamp(floor_div(out - offset, scale) + border, 0, extent + 2 * border - 1);
  return {out / scale, background};
}

// The loops below work on raw pointers held in locals: their pixels are byte structs, and a
// byte store may alias anything, so going through the vectors would reload them per pixel.
template <class Form>
void compose_background(const typename Form::Stack& stack, int scale, int offset_x, int offset_y,
                        typename Form::Planes& out) {
  using Pixel = typename Form::Pixel;
  const int out_w = out.width;
  const int stride = stack.background_stride();

  out.columns.resize(static_cast<std::size_t>(out_w));
  ColumnPair* const columns = out.columns.data();
  for (int x = 0; x < out_w; ++x) {
    columns[x] = map_line(x, scale, offset_x, stack.border, stack.width);
  }
  // At scale 1 with no column clamped, a row is one run of the background row.
  const int first_column = columns[0].background;
  bool contiguous = scale == 1;
  for (int x = 0; contiguous && x < out_w; ++x) {
    contiguous = columns[x].background == first_column + x;
  }

  const Pixel* const background_plane = stack.background.data();
  const auto* const window_plane = stack.window.data();
  Pixel* const out_plane = out.background.data();
  ColumnPair previous{-1, -1};
  for (int y = 0; y < out.height; ++y) {
    const ColumnPair row = map_line(y, scale, offset_y, stack.border, stack.height);
    Pixel* const out_row = out_plane + static_cast<std::size_t>(y) * static_cast<std::size_t>(out_w);
    if (y > 0 && row.window == previous.window && row.background == previous.background) {
      std::copy_n(out_row - out_w, out_w, out_row);  // a repeated source row
      continue;
    }
    previous = row;
    const Pixel* const background = background_plane + static_cast<std::size_t>(row.background) * stride;
    const auto* const window = window_plane + static_cast<std::size_t>(row.window) * stack.width;
    const bool any_window = window_row_present<Form>(window, stack.width);
    if (contiguous) {
      std::copy_n(background + first_column, out_w, out_row);
      for (int x = 0; any_window && x < out_w; ++x) {
        if (Form::window_present(window[x])) {
          out_row[x] = Form::window_output(window[x]);
        }
      }
      continue;
    }
    if (!any_window) {
      for (int x = 0; x < out_w; ++x) {
        out_row[x] = background[columns[x].background];
      }
      continue;
    }
    for (int x = 0; x < out_w; ++x) {
      const ColumnPair column = columns[x];
      const auto& cell = window[column.window];
      out_row[x] = Form::window_present(cell) ? Form::window_output(cell) : background[column.background];
    }
  }
}

// Puts an object pixel into an output cell unless an earlier tile holds it or the pixel gives
// way to the background there. Written without branches: which pixels are opaque follows the
// tile's drawing, not a pattern the processor could predict.
template <class Form>
void claim(typename Form::Pixel& cell, typename Form::Pixel pixel, const typename Form::Pixel& background) {
  const unsigned take = static_cast<unsigned>(!Form::object_empty(pixel)) &
                        static_cast<unsigned>(Form::object_empty(cell)) &
                        static_cast<unsigned>(!Form::object_hidden(pixel, background));
  cell = take != 0 ? pixel : cell;
}

template <class Form>
void place_objects(const typename Form::Stack& stack, int scale, typename Form::Planes& out) {
  using Pixel = typename Form::Pixel;
  const std::int64_t out_w = out.width;
  const std::int64_t out_h = out.height;
  const std::int64_t s = scale;
  Pixel* const objects = out.objects.data();
  const Pixel* const background = out.background.data();
  for (const auto& tile : stack.objects) {
    const std::int64_t origin_x = s * tile.x + tile.offset_x;
    const std::int64_t origin_y = s * tile.y + tile.offset_y;
    if (origin_x >= out_w || origin_y >= out_h || origin_x + 8 * s <= 0 || origin_y + 8 * s <= 0) {
      continue;
    }
    // The output block the tile covers, clipped to the plane; tile pixel (c, r) covers output
    // columns origin_x + s*c .. + s - 1 and the same for rows.
    const std::int64_t x0 = std::max<std::int64_t>(origin_x, 0);
    const std::int64_t x1 = std::min<std::int64_t>(origin_x + 8 * s, out_w);
    const std::int64_t y0 = std::max<std::int64_t>(origin_y, 0);
    const std::int64_t y1 = std::min<std::int64_t>(origin_y + 8 * s, out_h);
    const Pixel* const source = tile.pixels.data();
    if (s == 1) {
      for (std::int64_t y = y0; y < y1; ++y) {
        const Pixel* const source_row = source + (y - origin_y) * 8;
        const std::int64_t line = y * out_w;
        for (std::int64_t x = x0; x < x1; ++x) {
          claim<Form>(objects[line + x], source_row[x - origin_x], background[line + x]);
        }
      }
      continue;
    }
    for (std::int64_t y = y0; y < y1; ++y) {
      const Pixel* const source_row = source + (y - origin_y) / s * 8;
      const std::int64_t line = y * out_w;
      std::int64_t column = (x0 - origin_x) / s;  // tile column of output column x
      std::int64_t repeat = (x0 - origin_x) % s;  // how many outputs it has filled so far
      for (std::int64_t x = x0; x < x1; ++x) {
        claim<Form>(objects[line + x], source_row[column], background[line + x]);
        if (++repeat == s) {
          repeat = 0;
          ++column;
        }
      }
    }
  }
}

template <class Form>
void compose(const typename Form::Stack& stack, int scale, int offset_x, int offset_y, typename Form::Planes& out) {
  assert(scale >= 1 && stack.width >= 1 && stack.height >= 1);
  out.width = scale * stack.width;
  out.height = scale * stack.height;
  const auto cells = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height);
  out.background.resize(cells);
  fill_rows(out.objects, static_cast<std::size_t>(out.width), static_cast<std::size_t>(out.height), Form::kEmptyObject);
  compose_background<Form>(stack, scale, offset_x, offset_y, out);
  place_objects<Form>(stack, scale, out);
}

template <class Stack, class Pixel, class Window>
void reset_stack(Stack& stack, int width, int height, int border, Pixel fill, Window absent) {
  stack.width = width;
  stack.height = height;
  stack.border = border;
  fill_rows(stack.background, static_cast<std::size_t>(width + 2 * border), static_cast<std::size_t>(height + 2 * border),
            fill);
  fill_rows(stack.window, static_cast<std::size_t>(width), static_cast<std::size_t>(height), absent);
  stack.objects.clear();
}

}  // namespace

void reset_shade_layer(LayerStack& stack, int width, int height, int border, std::uint8_t value,
                       std::uint8_t colour_index) {
  reset_stack(stack, width, height, border, LayerPixel::background(value, colour_index), WindowPixel{0, 0, 0});
}

LayerStack shade_layer_with_border(int width, int height, int border, std::uint8_t value, std::uint8_t colour_index) {
  LayerStack stack;
  reset_shade_layer(stack, width, height, border, value, colour_index);
  return stack;
}

void reset_rgb_layer(SampleLayerStack& stack, int width, int height, int border, video::VqxSample sample) {
  reset_stack(stack, width, height, border, sample, kAbsentSample);
}

SampleLayerStack rgb_layer_with_border(int width, int height, int border, video::VqxSample sample) {
  SampleLayerStack stack;
  reset_rgb_layer(stack, width, height, border, sample);
  return stack;
}

void compose_layers_shade_into(const LayerStack& stack, int scale, int offset_x, int offset_y, ComposedPlanes& out) {
  compose<ShadeForm>(stack, scale, offset_x, offset_y, out);
}

ComposedPlanes compose_layers_shade(const LayerStack& stack, int scale, int offset_x, int offset_y) {
  ComposedPlanes planes;
  compose_layers_shade_into(stack, scale, offset_x, offset_y, planes);
  return planes;
}

void compose_layers_rgb_into(const SampleLayerStack& stack, int scale, int offset_x, int offset_y,
                             SampleComposedPlanes& out) {
  compose<SampleForm>(stack, scale, offset_x, offset_y, out);
}

SampleComposedPlanes compose_layers_rgb(const SampleLayerStack& stack, int scale, int offset_x, int offset_y) {
  SampleComposedPlanes planes;
  compose_layers_rgb_into(stack, scale, offset_x, offset_y, planes);
  return planes;
}

void flatten_layers_into(const ComposedPlanes& planes, video::ShadeFrame& out) {
  const std::size_t n = std::min(planes.background.size(), planes.objects.size());
  out.width = planes.width;
  out.height = planes.height;
  out.pixels.resize(n);
  const LayerPixel* const objects = planes.objects.data();
  const LayerPixel* const background = planes.background.data();
  std::uint8_t* const pixels = out.pixels.data();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t object_code = objects[i].byte0;
    const std::uint8_t object_value = objects[i].byte1;
    const std::uint8_t background_value = background[i].byte0;
    pixels[i] = object_code != kObjectEmpty ? object_value : background_value;
  }
}

video::ShadeFrame flatten_layers(const ComposedPlanes& planes) {
  video::ShadeFrame frame;
  flatten_layers_into(planes, frame);
  return frame;
}

std::vector<video::VqxSample> rgb_fill(video::VqxSample value, std::size_t n) {
  return std::vector<video::VqxSample>(n, value);
}

}  // namespace orv2::render
