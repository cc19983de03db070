#pragma once

// Small picture helpers of the session's views: a picture centred in a view of another size, a
// rectangle copied out of a 160-wide picture, solid frames and an empty tile block.

#include <array>
#include <cstdint>
#include <vector>

#include "core/video/picture.hpp"

namespace orv2::render {

// A rectangle of a picture or a view, in pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A width x height frame of one value.
video::ShadeFrame solid_shade_frame(int width, int height, std::uint8_t value);

// A width x height frame of `fill` with the pw x ph picture `pixels` copied so that its top-left
// lands at ((width - pw) / 2, (height - ph) / 2), truncating (negative for a smaller view);
// pixels outside the view are dropped.
video::ShadeFrame centre_shade_frame(const std::vector<std::uint8_t>& pixels, int pw, int ph, int width, int height,
                                     std::uint8_t fill);
// The same for three bytes a pixel, `fill` as (R, G, B).
video::RgbFrame centre_rgb_frame(const std::vector<std::uint8_t>& pixels, int pw, int ph, int width, int height,
                                 std::array<std::uint8_t, 3> fill);

// Copies rectangle `source_rect` of a 160-wide source picture to (px, py) of a dw x dh
// destination, skipping destination pixels outside it (and source pixels beyond the source).
void blit_shade_rows(std::vector<std::uint8_t>& destination, int dw, int dh, const std::vector<std::uint8_t>& source,
                     PixelRect source_rect, int px, int py);
void blit_rgb_rows(std::vector<std::uint8_t>& destination, int dw, int dh, const std::vector<std::uint8_t>& source,
                   PixelRect source_rect, int px, int py);

// `count` pixels of one colour, three bytes each.
std::vector<std::uint8_t> solid_rgb_frame(std::array<std::uint8_t, 3> colour, std::size_t count);

// 384 tiles of 16 zero bytes.
std::vector<std::uint8_t> new_tile_block();

}  // namespace orv2::render
