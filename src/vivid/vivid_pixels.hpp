#pragma once

// Pixel steps the colour screen pictures share: console sprite entries drawn as colour sprite
// tiles, sample planes composed into RGB, and the fill of holes a marker sprite encloses.

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "core/video/decoded_tile.hpp"
#include "core/video/picture.hpp"
#include "core/video/vqx.hpp"
#include "runtime/render/frame_helpers.hpp"
#include "runtime/render/layers.hpp"

namespace orv2::vivid {

// Calls visit(x, y, index) for each pixel of the 8x8 sprite `entry` (console position: x + 8,
// y + 16) that lies inside a width x height picture, `index` being the tile pixel (row * 8 +
// column) it shows with the entry's flips applied. Stops and returns false as soon as visit does.
template <class Visit>
bool for_each_sprite_pixel(const video::OamEntry& entry, int width, int height, Visit&& visit) {
  for (int i = 0; i < 8; ++i) {
    const int y = entry.y - 16 + i;
    if (y < 0 || y >= height) continue;
    const int source_row = video::vqx_attr_flip_y(entry.attr) ? 7 - i : i;
    for (int j = 0; j < 8; ++j) {
      const int x = entry.x - 8 + j;
      if (x < 0 || x >= width) continue;
      const int source_column = video::vqx_attr_flip_x(entry.attr) ? 7 - j : j;
      if (!visit(x, y, static_cast<std::size_t>(source_row * 8 + source_column))) return false;
    }
  }
  return true;
}

// The 32 colours of a palette RAM image in RGB: palette p, colour c is entry 4p + c. Pictures
// convert a palette once a frame and look pixels up in the table.
inline std::array<video::Rgb, 32> palette_rgb(const video::VqxPalette& palette) {
  std::array<video::Rgb, 32> rgb{};
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = video::bgr555_to_rgb888(palette.colors[i]);
  return rgb;
}

// n copies of a sample, written field by field (a plain fill of the 3-byte record stalls on its
// partly overlapping stores).
std::vector<video::VqxSample> sample_plane(std::size_t n, video::VqxSample sample);

// Background and object planes of width x height composed with master priority on: the same
// colours as video::collect_vqx_layer, from a table of the 64 palette colours.
std::expected<video::RgbFrame, std::string> compose_sample_planes(std::span<const video::VqxSample> background,
                                                                  std::span<const video::VqxSample> objects,
                                                                  int width, int height,
                                                                  const video::VqxPalettes& palettes);

// compose_sample_planes into a picture kept from an earlier call.
std::expected<void, std::string> compose_sample_planes_into(std::span<const video::VqxSample> background,
                                                           std::span<const video::VqxSample> objects, int width,
                                                           int height, const video::VqxPalettes& palettes,
                                                           video::RgbFrame& frame);

// A background without any object pixel composed: compose_sample_planes with an empty object plane.
std::expected<video::RgbFrame, std::string> compose_background_plane(std::span<const video::VqxSample> background,
                                                                     int width, int height,
                                                                     const video::VqxPalettes& palettes);

// A width x height background with sprite tiles placed over it (earlier tiles win, as
// render::compose_layers_rgb places them at scale 1), composed.
std::expected<video::RgbFrame, std::string> compose_sample_layers(std::vector<video::VqxSample> background,
                                                                  std::vector<render::SampleObjectTile> tiles,
                                                                  int width, int height,
                                                                  const video::VqxPalettes& palettes);

// Paints colour 0 of its object palette into every pixel of colour 0 that the sprites with a tile
// below `tile_limit` (of `bank0`) cover and that cannot be reached from outside their cover
// through 4-connected covered colour-0 pixels: the holes those sprites enclose.
void fill_enclosed_holes(video::RgbFrame& picture, std::span<const video::OamEntry> sprites,
                         std::span<const video::DecodedTile> bank0, std::size_t tile_limit,
                         const video::VqxPalettes& palettes);

// Buffers fill_enclosed_holes_at keeps between calls.
struct HoleFillScratch {
  std::vector<std::uint8_t> cover;
  std::vector<std::uint8_t> palette;
  std::vector<std::size_t> stack;
};

// fill_enclosed_holes for a width x height view whose pixel (x, y) lies at (left + x, top + y) of
// `picture`, painting only the view pixels inside `clip`.
void fill_enclosed_holes_at(video::RgbFrame& picture, int width, int height, int left, int top,
                            render::PixelRect clip, std::span<const video::OamEntry> sprites,
                            std::span<const video::DecodedTile> bank0, std::size_t tile_limit,
                            const video::VqxPalettes& palettes, HoleFillScratch& scratch);

// Appends list `n` of a player's sprite mappings at sprite position (x, y): each cell's offsets
// added (wrapping at 256), `attr_bits` or-ed into its attributes; nothing for a list beyond the set.
void append_player_sprites(std::span<const std::vector<video::OamEntry>> lists, std::size_t n, std::uint8_t x,
                           std::uint8_t y, std::uint8_t attr_bits, std::vector<video::OamEntry>& out);

}  // namespace orv2::vivid
