/*
 * Renders a tile map to a shade picture, and paints scenery from a fixed picture into a scaled
 * output frame. The fixed picture is read as 16 x 16 blocks, ten to a row. For each 16-pixel cell
 * in screen coordinates, the canvas names the block to copy, and block_pixel maps the point to a
 * pixel of that block. paint_margins fills the view outside the screen area, while paint_inside
 * fills the screen area only where its caller's test allows. Both first check sizes with
 * painting_fits, and both skip status-masked pixels and pixels inside the rectangles.
 */
#include "runtime/render/scene_scenery_paint.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace orv2::render {
namespace {

constexpr int kScreenW = video::kScreenWidth;
constexpr int kScreenH = video::kScreenHeight;
constexpr int kBlock = 16;
constexpr int kBlocksPerRow = 10;

// Rounds toward negative infinity for b > 0, unlike /: floor_div(-1, 16) = -1 and floor_mod(-1,
// 16) = 15. Margin points left of or above the screen therefore land in the right cell.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int floor_mod(int a, int b) { return a - floor_div(a, b) * b; }

bool inside(const PixelRect& r, int x, int y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// Indexed by view pixel. An index past the mask, including any index into an empty mask, counts as
// unmasked.
bool masked(std::span<const std::uint8_t> mask, int width, int x, int y) {
  const std::size_t at = static_cast<std::size_t>(y) * width + x;
  return at < mask.size() && mask[at] != 0;
}

// The fixed picture's pixel index for screen point (rx, ry) under canvas cell block m.
std::size_t block_pixel(int m, int rx, int ry) {
  // Block m lies at column m % 10 and row m / 10. For m 12 at (rx, ry) = (-3, 5), x is 32 + 13 =
  // 45 and y is 16 + 5 = 21.
  return static_cast<std::size_t>((m % kBlocksPerRow) * kBlock + floor_mod(rx, kBlock) +
                                  (floor_mod(ry, kBlock) + (m / kBlocksPerRow) * kBlock) * kScreenW);
}

// The margins exist only around a larger view; the screen's own cells are painted at any size.
bool painting_fits(const SceneryTarget& t, const ScenerySource& s, int bytes, bool margins) {
  // With margins, the view must cover the screen on both axes and differ from it in size. Without
  // margins, this test always passes.
  const bool larger = !margins || (t.width >= kScreenW && t.height >= kScreenH &&
                                   !(t.width == kScreenW && t.height == kScreenH));
  // Any size mismatch, an empty canvas or a scale below 1 makes the caller paint nothing.
  const std::size_t frame = static_cast<std::size_t>(t.width) * t.height * t.scale * t.scale * bytes;
  return !s.canvas.empty() && larger && t.scale >= 1 &&
         s.fixed.size() == static_cast<std::size_t>(video::kScreenPixels) * bytes && t.pixels.size() == frame;
}

// Copies fixed pixel `from` over every output pixel of view pixel (x, y), where `paint` allows.
template <class Allow>
void paint_view_pixel(const SceneryTarget& t, std::span<const std::uint8_t> fixed, int x, int y, std::size_t from,
                      int bytes, Allow allow) {
  const int s = t.scale;
  const std::size_t row_pixels = static_cast<std::size_t>(t.width) * s;
  for (int dy = 0; dy < s; ++dy) {
    for (int dx = 0; dx < s; ++dx) {
      // At scale 2, view pixel (3, 1) covers output columns 6 and 7 of rows 2 and 3.
      const std::size_t at = (static_cast<std::size_t>(y * s + dy) * row_pixels + (x * s + dx));
      if (!allow(at)) continue;
      std::copy_n(fixed.begin() + static_cast<std::ptrdiff_t>(from * bytes), bytes,
                  t.pixels.begin() + static_cast<std::ptrdiff_t>(at * bytes));
    }
  }
}

void paint_margins(const SceneryTarget& t, const ScenerySource& s, int bytes) {
  if (!painting_fits(t, s, bytes, true)) return;
  for (int y = 0; y < t.height; ++y) {
    const int ry = y - s.offset.y;
    for (int x = 0; x < t.width; ++x) {
      const int rx = x - s.offset.x;
      // Points inside the screen area are left to paint_inside.
      if (rx >= 0 && rx < kScreenW && ry >= 0 && ry < kScreenH) continue;
      if (masked(s.status_mask, t.width, x, y)) continue;
      if (std::any_of(s.rects.begin(), s.rects.end(), [&](const PixelRect& r) { return inside(r, rx, ry); })) continue;
      // A cell with no canvas block stays unpainted.
      const std::optional<std::uint8_t> m = s.canvas.get(floor_div(rx, kBlock), floor_div(ry, kBlock));
      if (!m) continue;
      paint_view_pixel(t, s.fixed, x, y, block_pixel(*m, rx, ry), bytes, [](std::size_t) { return true; });
    }
  }
}

// `background(at)` tells whether output pixel `at` shows the background palette in the copy.
template <class Background>
void paint_inside(const SceneryTarget& t, const ScenerySource& s, int bytes, std::size_t copy_size,
                  std::size_t copy_per_pixel, Background background) {
  if (!painting_fits(t, s, bytes, false)) return;
  // The copy must hold copy_per_pixel entries for each output pixel, because `background` indexes
  // it by output pixel.
  if (copy_size != static_cast<std::size_t>(t.width) * t.height * t.scale * t.scale * copy_per_pixel) return;
  // Only the rectangles after the first hold back pixels inside the screen.
  const std::span<const PixelRect> later = s.rects.empty() ? s.rects : s.rects.subspan(1);
  // The loops cover just the part of the screen area that lies in the view.
  for (int y = std::max(0, s.offset.y); y < std::min(t.height, s.offset.y + kScreenH); ++y) {
    const int ry = y - s.offset.y;
    for (int x = std::max(0, s.offset.x); x < std::min(t.width, s.offset.x + kScreenW); ++x) {
      const int rx = x - s.offset.x;
      if (masked(s.status_mask, t.width, x, y)) continue;
      if (std::any_of(later.begin(), later.end(), [&](const PixelRect& r) { return inside(r, rx, ry); })) continue;
      // rx and ry are at least 0 here, so shifting by 4 equals floor division by 16.
      const std::optional<std::uint8_t> m = s.canvas.get(rx >> 4, ry >> 4);
      if (!m) continue;
      paint_view_pixel(t, s.fixed, x, y, block_pixel(*m, rx, ry), bytes,
                       [&](std::size_t at) { return background(at, rx, ry); });
    }
  }
}

}  // namespace

video::ShadeFrame render_tile_map_screen(std::span<const std::uint8_t> tile_map, std::span<const video::DecodedTile> tiles,
                                         const video::ShadePalette& palette) {
  video::ShadeFrame out{kScreenW, kScreenH, std::vector<std::uint8_t>(video::kScreenPixels)};
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      // The map has 32 entries a row, one for each 8 x 8 tile: pixel (17, 9) reads entry 1 * 32 +
      // 2 = 34.
      const std::size_t entry = static_cast<std::size_t>(y >> 3) * 32 + static_cast<std::size_t>(x >> 3);
      // An entry past the map reads as slot 256. Any slot past `tiles` gives colour 0.
      const std::size_t slot = entry < tile_map.size() ? video::tile_map_slot(tile_map[entry]) : 256;
      const std::uint8_t colour = slot < tiles.size() ? tiles[slot][static_cast<std::size_t>(y & 7) * 8 + (x & 7)] & 3 : 0;
      out.pixels[static_cast<std::size_t>(y) * kScreenW + x] = palette[colour];
    }
  }
  return out;
}

void paint_margin_scenery_shade(const SceneryTarget& target, const ScenerySource& source) {
  paint_margins(target, source, 1);
}

void paint_margin_scenery_rgb(const SceneryTarget& target, const ScenerySource& source) {
  paint_margins(target, source, 3);
}

void paint_fixed_scene_scenery_shade(const SceneryTarget& target, std::span<const std::uint8_t> tokens,
                                     const ScenerySource& source) {
  // One token per output pixel; scenery shows only where the token is below 4.
  paint_inside(target, source, 1, tokens.size(), 1,
               [&](std::size_t at, int, int) { return tokens[at] < 4; });
}

void paint_fixed_scene_scenery_rgb(const SceneryTarget& target, std::span<const std::uint8_t> token_pairs,
                                   const ScenerySource& source) {
  paint_inside(target, source, 3, token_pairs.size(), 2, [&](std::size_t at, int rx, int ry) {
    // Two bytes per output pixel, and the first must be the background palette.
    if (token_pairs[at * 2] != video::kBackgroundPalette) return false;
    // The output must also still hold the fixed picture's own pixel at this screen point, byte for
    // byte, before scenery replaces it.
    const std::size_t fixed_at = (static_cast<std::size_t>(ry) * kScreenW + rx) * 3;
    return std::equal(source.fixed.begin() + static_cast<std::ptrdiff_t>(fixed_at),
                      source.fixed.begin() + static_cast<std::ptrdiff_t>(fixed_at + 3),
                      target.pixels.begin() + static_cast<std::ptrdiff_t>(at * 3));
  });
}

}  // namespace orv2::render
