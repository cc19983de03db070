#include "runtime/render/layers.hpp"

#include <algorithm>
#include <cassert>

namespace orv2::render {
namespace {

// What the compositor needs to know of a pixel form.
struct ShadeForm {
  using Stack = LayerStack;
  using Planes = ComposedPlanes;
  using Pixel = LayerPixel;
  static constexpr LayerPixel kEmptyObject = LayerPixel::object(kObjectEmpty, 0);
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
  static bool window_present(const video::VqxSample& cell) { return cell.flag != video::kVqxNoObject; }
  static video::VqxSample window_output(const video::VqxSample& cell) { return cell; }
  static bool object_empty(const video::VqxSample& pixel) { return pixel.flag == video::kVqxNoObject; }
  // The colour model decides behind-background pixels itself when the planes are coloured.
  static bool object_hidden(const video::VqxSample&, const video::VqxSample&) { return false; }
};

int floor_div(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

ColumnPair map_line(int out, int scale, int offset, int border, int extent) {
  const int background = std::clamp(floor_div(out - offset, scale) + border, 0, extent + 2 * border - 1);
  return {out / scale, background};
}

template <class Form>
void compose_background(const typename Form::Stack& stack, int scale, int offset_x, int offset_y,
                        typename Form::Planes& out) {
  using Pixel = typename Form::Pixel;
  const int out_w = out.width;
  const int stride = stack.background_stride();

  out.columns.resize(static_cast<std::size_t>(out_w));
  for (int x = 0; x < out_w; ++x) {
    out.columns[static_cast<std::size_t>(x)] = map_line(x, scale, offset_x, stack.border, stack.width);
  }
  // At scale 1 with no column clamped, a row is one run of the background row.
  const int first_column = out.columns[0].background;
  bool contiguous = scale == 1;
  for (int x = 0; contiguous && x < out_w; ++x) {
    contiguous = out.columns[static_cast<std::size_t>(x)].background == first_column + x;
  }

  ColumnPair previous{-1, -1};
  for (int y = 0; y < out.height; ++y) {
    const ColumnPair row = map_line(y, scale, offset_y, stack.border, stack.height);
    Pixel* out_row = out.background.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out_w);
    if (y > 0 && row.window == previous.window && row.background == previous.background) {
      std::copy_n(out_row - out_w, out_w, out_row);  // a repeated source row
      continue;
    }
    previous = row;
    const Pixel* background = stack.background.data() + static_cast<std::size_t>(row.background) * stride;
    const auto* window = stack.window.data() + static_cast<std::size_t>(row.window) * stack.width;
    if (contiguous) {
      std::copy_n(background + first_column, out_w, out_row);
      for (int x = 0; x < out_w; ++x) {
        if (Form::window_present(window[x])) {
          out_row[x] = Form::window_output(window[x]);
        }
      }
      continue;
    }
    for (int x = 0; x < out_w; ++x) {
      const ColumnPair column = out.columns[static_cast<std::size_t>(x)];
      const auto& cell = window[column.window];
      out_row[x] = Form::window_present(cell) ? Form::window_output(cell) : background[column.background];
    }
  }
}

template <class Form>
void place_objects(const typename Form::Stack& stack, int scale, typename Form::Planes& out) {
  const std::int64_t out_w = out.width;
  const std::int64_t out_h = out.height;
  const std::int64_t span = 8 * static_cast<std::int64_t>(scale);
  for (const auto& tile : stack.objects) {
    const std::int64_t origin_x = static_cast<std::int64_t>(scale) * tile.x + tile.offset_x;
    const std::int64_t origin_y = static_cast<std::int64_t>(scale) * tile.y + tile.offset_y;
    if (origin_x >= out_w || origin_y >= out_h || origin_x + span <= 0 || origin_y + span <= 0) {
      continue;
    }
    for (int r = 0; r < 8; ++r) {
      const std::int64_t top = origin_y + static_cast<std::int64_t>(r) * scale;
      const std::int64_t y0 = std::max<std::int64_t>(top, 0);
      const std::int64_t y1 = std::min<std::int64_t>(top + scale, out_h);
      if (y0 >= y1) {
        continue;
      }
      for (int c = 0; c < 8; ++c) {
        const auto& pixel = tile.pixels[static_cast<std::size_t>(r * 8 + c)];
        if (Form::object_empty(pixel)) {
          continue;
        }
        const std::int64_t left = origin_x + static_cast<std::int64_t>(c) * scale;
        const std::int64_t x0 = std::max<std::int64_t>(left, 0);
        const std::int64_t x1 = std::min<std::int64_t>(left + scale, out_w);
        for (std::int64_t y = y0; y < y1; ++y) {
          for (std::int64_t x = x0; x < x1; ++x) {
            const auto index = static_cast<std::size_t>(y * out_w + x);
            auto& cell = out.objects[index];
            if (!Form::object_empty(cell) || Form::object_hidden(pixel, out.background[index])) {
              continue;
            }
            cell = pixel;
          }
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
  out.objects.assign(cells, Form::kEmptyObject);
  compose_background<Form>(stack, scale, offset_x, offset_y, out);
  place_objects<Form>(stack, scale, out);
}

template <class Stack, class Pixel, class Window>
void reset_stack(Stack& stack, int width, int height, int border, Pixel fill, Window absent) {
  stack.width = width;
  stack.height = height;
  stack.border = border;
  stack.background.assign(static_cast<std::size_t>(width + 2 * border) * static_cast<std::size_t>(height + 2 * border),
                          fill);
  stack.window.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), absent);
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
  for (std::size_t i = 0; i < n; ++i) {
    const LayerPixel object = planes.objects[i];
    out.pixels[i] = object.object_code() != kObjectEmpty ? object.object_value() : planes.background[i].background_value();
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
