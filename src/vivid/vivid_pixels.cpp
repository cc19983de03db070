/*
 * Turns per-pixel palette samples into RGB pictures and fixes up sprite pictures. Player sprite
 * lists are offset into OAM entries. Background and object sample planes are merged by a priority
 * rule, with colours looked up in two 32-entry tables built once per call. A layer composer lays
 * 8x8 sprite tiles onto an object plane before that merge. The hole filler paints sprite pixels
 * left at colour 0 with the object palette's colour 0, but only where those pixels cannot be
 * reached from the view edge or from an uncovered pixel.
 */
#include "vivid/vivid_pixels.hpp"

#include <algorithm>
#include <array>

namespace orv2::vivid {

using video::VqxSample;

// An n past the end of lists appends nothing. Each cell is offset by x and y with 8-bit wraparound
// (x 250 plus cell.x 10 gives 4), and attr_bits are ORed into the cell's attributes. Entries are
// built in y, x, tile, attr order.
void append_player_sprites(std::span<const std::vector<video::OamEntry>> lists, std::size_t n, std::uint8_t x,
                           std::uint8_t y, std::uint8_t attr_bits, std::vector<video::OamEntry>& out) {
  if (n >= lists.size()) return;
  for (const video::OamEntry& cell : lists[n]) {
    out.push_back({static_cast<std::uint8_t>(y + cell.y), static_cast<std::uint8_t>(x + cell.x), cell.tile,
                   static_cast<std::uint8_t>(cell.attr | attr_bits)});
  }
}

// Copies the sample's flag, colour and palette into each of the n entries.
std::vector<VqxSample> sample_plane(std::size_t n, VqxSample sample) {
  std::vector<VqxSample> plane(n);
  for (VqxSample& p : plane) {
    p.flag = sample.flag;
    p.color = sample.color;
    p.palette = sample.palette;
  }
  return plane;
}

std::expected<void, std::string> compose_sample_planes_into(std::span<const VqxSample> background,
                                                           std::span<const VqxSample> objects, int width, int height,
                                                           const video::VqxPalettes& palettes, video::RgbFrame& frame) {
  // Only the two lengths are compared; the frame's pixel count follows background.size(), while
  // width and height are just recorded.
  if (background.size() != objects.size()) {
    return std::unexpected(video::VqxError::frame_length(background.size(), objects.size()).message());
  }
  // The 64 colours once, then one table look-up a pixel (the rule of vqx_compose_pixel).
  const std::array<video::Rgb, 32> background_rgb = palette_rgb(palettes.background);
  const std::array<video::Rgb, 32> object_rgb = palette_rgb(palettes.objects);
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(background.size() * 3);
  std::uint8_t* out = frame.pixels.data();
  for (std::size_t i = 0; i < background.size(); ++i, out += 3) {
    const VqxSample b = background[i];
    const VqxSample o = objects[i];
    // The background shows when the object pixel has colour 0, when no object is there, or when
    // the background colour is not 0 and bit 0 of either flag is set. For example, background
    // colour 2 and object colour 1 with object flag bit 0 set shows the background.
    const bool background_wins =
        o.color == 0 || o.flag == video::kVqxNoObject || (b.color != 0 && ((b.flag | o.flag) & 1) != 0);
    const VqxSample shown = background_wins ? b : o;
    // On a bad index the call returns an error after the frame has already been resized and partly
    // written.
    if (shown.color > 3 || shown.palette >= video::kVqxPalettes) {
      return std::unexpected(video::VqxError::invalid_index(shown.color, shown.palette).message());
    }
    // The index is palette * 4 + colour, so palette 3, colour 2 reads entry 14.
    const video::Rgb& rgb = (background_wins ? background_rgb : object_rgb)[shown.palette * 4u + shown.color];
    out[0] = rgb.r;
    out[1] = rgb.g;
    out[2] = rgb.b;
  }
  return {};
}

std::expected<video::RgbFrame, std::string> compose_sample_planes(std::span<const VqxSample> background,
                                                                  std::span<const VqxSample> objects,
                                                                  int width, int height,
                                                                  const video::VqxPalettes& palettes) {
  video::RgbFrame frame;
  // Draws into a new frame and passes either the frame or the error text back.
  if (auto composed = compose_sample_planes_into(background, objects, width, height, palettes, frame); !composed) {
    return std::unexpected(composed.error());
  }
  return frame;
}

std::expected<video::RgbFrame, std::string> compose_background_plane(std::span<const VqxSample> background,
                                                                     int width, int height,
                                                                     const video::VqxPalettes& palettes) {
  // A plane with no objects: each sample maps straight to its background colour, checked the same
  // way as in the merge.
  const std::array<video::Rgb, 32> colours = palette_rgb(palettes.background);
  video::RgbFrame frame{width, height, std::vector<std::uint8_t>(background.size() * 3)};
  std::uint8_t* out = frame.pixels.data();
  for (const VqxSample& b : background) {
    if (b.color > 3 || b.palette >= video::kVqxPalettes) {
      return std::unexpected(video::VqxError::invalid_index(b.color, b.palette).message());
    }
    const video::Rgb& rgb = colours[b.palette * 4u + b.color];
    *out++ = rgb.r;
    *out++ = rgb.g;
    *out++ = rgb.b;
  }
  return frame;
}

std::expected<video::RgbFrame, std::string> compose_sample_layers(std::vector<VqxSample> background,
                                                                  std::vector<render::SampleObjectTile> tiles,
                                                                  int width, int height,
                                                                  const video::VqxPalettes& palettes) {
  // With no tiles the object plane is never built and the background is drawn alone.
  if (tiles.empty()) return compose_background_plane(background, width, height, palettes);
  // Sprite tiles at scale 1 without offsets: each non-empty pixel lands where the plane is still
  // empty, so earlier tiles win.
  std::vector<VqxSample> objects = sample_plane(background.size(), render::kAbsentSample);
  for (const render::SampleObjectTile& tile : tiles) {
    for (int r = 0; r < 8; ++r) {
      const int y = tile.y + r;
      if (y < 0 || y >= height) continue;
      for (int c = 0; c < 8; ++c) {
        const int x = tile.x + c;
        if (x < 0 || x >= width) continue;
        const VqxSample& p = tile.pixels[static_cast<std::size_t>(r * 8 + c)];
        if (p.flag == render::kObjectEmpty) continue;
        VqxSample& to = objects[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        if (to.flag == render::kObjectEmpty) to = p;
      }
    }
  }
  return compose_sample_planes(background, objects, width, height, palettes);
}

void fill_enclosed_holes(video::RgbFrame& picture, std::span<const video::OamEntry> sprites,
                         std::span<const video::DecodedTile> bank0, std::size_t tile_limit,
                         const video::VqxPalettes& palettes) {
  // Uses fresh scratch for this call and treats the whole picture as the view, at offset 0 and
  // clipped to its full size.
  HoleFillScratch scratch;
  fill_enclosed_holes_at(picture, picture.width, picture.height, 0, 0, {0, 0, picture.width, picture.height}, sprites,
                         bank0, tile_limit, palettes, scratch);
}

void fill_enclosed_holes_at(video::RgbFrame& picture, int width, int height, int left, int top,
                            render::PixelRect clip, std::span<const video::OamEntry> sprites,
                            std::span<const video::DecodedTile> bank0, std::size_t tile_limit,
                            const video::VqxPalettes& palettes, HoleFillScratch& scratch) {
  // A sprite counts only if its tile is below both tile_limit and the size of bank0.
  const auto counts = [&](const video::OamEntry& e) { return e.tile < tile_limit && e.tile < bank0.size(); };
  // The covered pixels lie in the sprites' box; one pixel around it (inside the view) is
  // uncovered, so every covered pixel finds its neighbours in the grid.
  int x0 = width;
  int y0 = height;
  int x1 = 0;
  int y1 = 0;
  for (const video::OamEntry& e : sprites) {
    if (!counts(e)) continue;
    // Entry coordinates are offset by 8 and 16: an entry at x 20, y 30 covers x 12 to 19 and y 14
    // to 21, which gives box ends 20 and 22 here.
    x0 = std::min(x0, std::max(e.x - 8, 0));
    y0 = std::min(y0, std::max(e.y - 16, 0));
    x1 = std::max(x1, std::min(static_cast<int>(e.x), width));
    y1 = std::max(y1, std::min(e.y - 8, height));
  }
  // If no sprite counts, or every counted sprite lies outside the view, the picture is left
  // untouched.
  if (x0 >= x1 || y0 >= y1) return;
  // The one-pixel margin is clamped to the view, so at a view edge there is no margin.
  x0 = std::max(x0 - 1, 0);
  y0 = std::max(y0 - 1, 0);
  x1 = std::min(x1 + 1, width);
  y1 = std::min(y1 + 1, height);
  const int grid_width = x1 - x0;
  const auto at = [&](int x, int y) {
    return static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(grid_width) + static_cast<std::size_t>(x - x0);
  };
  // Per pixel: 0 uncovered, 1 covered by colour 0, 2 covered by a colour; and the palette of the
  // first sprite that covers it.
  std::vector<std::uint8_t>& cover = scratch.cover;
  std::vector<std::uint8_t>& palette = scratch.palette;
  // The scratch vectors are reused but reset by assign on every call, so nothing carries over
  // between calls.
  cover.assign(static_cast<std::size_t>(grid_width) * static_cast<std::size_t>(y1 - y0), 0);
  palette.assign(cover.size(), 0);
  for (const video::OamEntry& e : sprites) {
    if (!counts(e)) continue;
    const video::DecodedTile& tile = bank0[e.tile];
    for_each_sprite_pixel(e, width, height, [&](int x, int y, std::size_t index) {
      std::uint8_t& c = cover[at(x, y)];
      // Palettes are recorded in sprite order, so the first sprite to touch a pixel decides which
      // colour 0 it gets.
      if (c == 0) palette[at(x, y)] = video::vqx_attr_palette(e.attr);
      // A non-zero tile pixel from any sprite sets the value to 2 for good; colour 0 only raises 0
      // to 1.
      if (tile[index] != 0) c = 2;
      else if (c == 0) c = 1;
      return true;
    });
  }
  // Flood from the open hole pixels (those with a neighbour outside the view or uncovered).
  std::vector<std::size_t>& stack = scratch.stack;
  stack.clear();
  const auto open = [&](int x, int y) {
    // The view-edge test runs first, which keeps at() inside the grid where clamping left no
    // margin pixel.
    if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return true;
    return cover[at(x - 1, y)] == 0 || cover[at(x + 1, y)] == 0 || cover[at(x, y - 1)] == 0 ||
           cover[at(x, y + 1)] == 0;
  };
  // The value 3 marks a reached pixel, distinct from the 0, 1 and 2 cover values.
  constexpr std::uint8_t kReached = 3;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (cover[at(x, y)] == 1 && open(x, y)) {
        cover[at(x, y)] = kReached;
        stack.push_back(at(x, y));
      }
    }
  }
  // A depth-first flood through four-connected colour-0 pixels; pixels of value 2 stop it. Any
  // pixel still at 1 afterwards is enclosed, such as the colour-0 centre of a ring closed by
  // coloured pixels.
  while (!stack.empty()) {
    const std::size_t i = stack.back();
    stack.pop_back();
    const int x = x0 + static_cast<int>(i % static_cast<std::size_t>(grid_width));
    const int y = y0 + static_cast<int>(i / static_cast<std::size_t>(grid_width));
    const auto visit = [&](int nx, int ny) {
      if (nx < x0 || ny < y0 || nx >= x1 || ny >= y1) return;
      std::uint8_t& c = cover[at(nx, ny)];
      if (c != 1) return;
      c = kReached;
      stack.push_back(at(nx, ny));
    };
    visit(x - 1, y);
    visit(x + 1, y);
    visit(x, y - 1);
    visit(x, y + 1);
  }
  // The clip is in view coordinates and is intersected with the grid; left and top then shift each
  // pixel into the picture.
  const int cx0 = std::max(clip.x, x0);
  const int cy0 = std::max(clip.y, y0);
  const int cx1 = std::min(clip.x + clip.width, x1);
  const int cy1 = std::min(clip.y + clip.height, y1);
  for (int y = cy0; y < cy1; ++y) {
    const int py = top + y;
    if (py < 0 || py >= picture.height) continue;
    for (int x = cx0; x < cx1; ++x) {
      const int px = left + x;
      if (px < 0 || px >= picture.width || cover[at(x, y)] != 1) continue;
      // Uses colour 0 of the object palette of the first sprite covering the pixel, converted from
      // BGR555 to RGB.
      const video::Rgb rgb = video::bgr555_to_rgb888(palettes.objects.color(palette[at(x, y)], 0));
      const std::size_t to = (static_cast<std::size_t>(py) * static_cast<std::size_t>(picture.width) +
                              static_cast<std::size_t>(px)) * 3;
      picture.pixels[to] = rgb.r;
      picture.pixels[to + 1] = rgb.g;
      picture.pixels[to + 2] = rgb.b;
    }
  }
}

}  // namespace orv2::vivid
