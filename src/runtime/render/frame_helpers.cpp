/*
 * Centres and blits flat pictures of one or three bytes a pixel, clipping to the destination and
 * cutting short where the source vector runs out. The centring functions start from a solid frame
 * of the fill and copy the picture over it. The blits read from a source of fixed row stride.
 */
#include "runtime/render/frame_helpers.hpp"

#include <algorithm>
#include <cstddef>

namespace orv2::render {
namespace {

// The blits take this as the source row stride, whatever the length of the source vector.
constexpr int kSourceWidth = video::kScreenWidth;

// Copies rows of a pw x ph picture of `bytes` bytes a pixel into a width x height one whose
// top-left it covers at (left, top), clipped to both.
void copy_clipped(const std::vector<std::uint8_t>& pixels, int pw, int ph, std::vector<std::uint8_t>& out, int width,
                  int height, int left, int top, int bytes) {
  // These are the picture columns that land in [0, width). A 160-wide picture in a 150-wide view
  // has left -5, giving x0 = 5 and x1 = 155.
  const int x0 = std::max(0, -left);
  const int x1 = std::min(pw, width - left);
  // A view that the picture does not reach at all copies nothing and keeps the fill.
  if (x1 <= x0) return;
  // Rows follow the same rule: the loop starts at -top when the picture begins above the view and
  // stops at the picture's last row or the view's bottom.
  for (int y = std::max(0, -top); y < ph && y + top < height; ++y) {
    const std::size_t from = (static_cast<std::size_t>(y) * pw + x0) * bytes;
    // A source vector shorter than pw x ph pixels stops the copy at the first row that would run
    // past its end, so that row and later rows keep the fill.
    if (from + static_cast<std::size_t>(x1 - x0) * bytes > pixels.size()) return;
    const std::size_t to = (static_cast<std::size_t>(y + top) * width + (x0 + left)) * bytes;
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(from), static_cast<std::size_t>(x1 - x0) * bytes,
                out.begin() + static_cast<std::ptrdiff_t>(to));
  }
}

void blit(std::vector<std::uint8_t>& destination, int dw, int dh, const std::vector<std::uint8_t>& source,
          PixelRect rect, int px, int py, int bytes) {
  // Clipping here is per pixel, unlike the row copies of copy_clipped, so source and destination
  // may be clipped on different sides.
  for (int r = 0; r < rect.height; ++r) {
    const int dy = py + r;
    if (dy < 0 || dy >= dh) continue;
    for (int c = 0; c < rect.width; ++c) {
      const int dx = px + c;
      if (dx < 0 || dx >= dw) continue;
      const std::size_t from = (static_cast<std::size_t>(rect.y + r) * kSourceWidth + (rect.x + c)) * bytes;
      const std::size_t to = (static_cast<std::size_t>(dy) * dw + dx) * bytes;
      // Source pixels left of or above the source, or beyond the end of either vector, are skipped
      // too. Those destination pixels keep what they held.
      if (rect.x + c < 0 || rect.y + r < 0 || from + bytes > source.size() || to + bytes > destination.size()) continue;
      std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(from), bytes,
                  destination.begin() + static_cast<std::ptrdiff_t>(to));
    }
  }
}

}  // namespace

video::ShadeFrame solid_shade_frame(int width, int height, std::uint8_t value) {
  // Negative sizes become 0 and give an empty frame.
  width = std::max(width, 0);
  height = std::max(height, 0);
  return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, value)};
}

video::ShadeFrame centre_shade_frame(const std::vector<std::uint8_t>& pixels, int pw, int ph, int width, int height,
                                     std::uint8_t fill) {
  video::ShadeFrame out = solid_shade_frame(width, height, fill);
  // Integer division truncates toward zero. A 160-wide picture lands at 5 in a 171-wide view and
  // at -5 in a 150-wide one.
  copy_clipped(pixels, pw, ph, out.pixels, out.width, out.height, (out.width - pw) / 2, (out.height - ph) / 2, 1);
  return out;
}

video::RgbFrame centre_rgb_frame(const std::vector<std::uint8_t>& pixels, int pw, int ph, int width, int height,
                                 std::array<std::uint8_t, 3> fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Unlike the shade version, this builds the fill directly with three bytes a pixel.
  video::RgbFrame out{width, height, solid_rgb_frame(fill, static_cast<std::size_t>(width) * height)};
  copy_clipped(pixels, pw, ph, out.pixels, width, height, (width - pw) / 2, (height - ph) / 2, 3);
  return out;
}

void blit_shade_rows(std::vector<std::uint8_t>& destination, int dw, int dh, const std::vector<std::uint8_t>& source,
                     PixelRect source_rect, int px, int py) {
  blit(destination, dw, dh, source, source_rect, px, py, 1);
}

void blit_rgb_rows(std::vector<std::uint8_t>& destination, int dw, int dh, const std::vector<std::uint8_t>& source,
                   PixelRect source_rect, int px, int py) {
  blit(destination, dw, dh, source, source_rect, px, py, 3);
}

std::vector<std::uint8_t> solid_rgb_frame(std::array<std::uint8_t, 3> colour, std::size_t count) {
  std::vector<std::uint8_t> out(count * 3);
  for (std::size_t i = 0; i < count; ++i) std::copy(colour.begin(), colour.end(), out.begin() + static_cast<std::ptrdiff_t>(i * 3));
  return out;
}

// This is 6144 bytes, all zero.
std::vector<std::uint8_t> new_tile_block() { return std::vector<std::uint8_t>(384 * 16, 0); }

}  // namespace orv2::render
