#pragma once

// The hub (the wrapping 512 x 512 overworld map) in colour, drawn straight from its tile map: each
// (tile, attribute) pair the frame meets is coloured once, whole, and the screen's pixels are
// copied from it by tile-row spans. A console screen of the hub is its background at a scroll,
// its sprites over it where they beat the background, and the holes the marker encloses filled;
// a wide view is several such screens drawn side by side into one picture.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "core/video/decoded_tile.hpp"
#include "core/video/picture.hpp"
#include "core/video/vqx.hpp"
#include "runtime/render/frame_helpers.hpp"
#include "vivid/screen_picture.hpp"
#include "vivid/vivid_pixels.hpp"

namespace orv2::vivid {

// What one frame's hub is coloured with: the colours of a composed map screen (its empty pixels
// in palette 0) and the map block.
struct HubColours {
  SceneColours scene;
  std::span<const std::uint8_t> tilemaps;  // the map block, the 64 x 64 hub map first
};

// One console screen of the hub.
struct HubScreen {
  int scroll_x = 0;  // map pixel under the screen's top-left
  int scroll_y = 0;
  bool status_cleared = false;               // the right half of the last 8 rows shows no background
  bool background_drawn = false;             // the picture already holds the background in the clip
  std::span<const video::OamEntry> sprites;  // console entries, earlier on top
};

// Up to eight pixels of a coloured tile's row.
struct HubSpan {
  std::uint32_t from = 0;   // byte offset of the span's first pixel in the tile's top row
  std::uint32_t count = 0;  // pixels, 1..8
};

// Buffers the hub picture keeps between frames.
struct HubBuffers {
  std::uint32_t frame = 0;                       // stamps the tiles coloured this frame
  std::vector<std::uint32_t> tile_frame;         // per (tile << 8 | attribute): the frame it was coloured in
  std::vector<std::uint16_t> tile_entry;         // per (tile << 8 | attribute): its coloured tile
  std::vector<std::uint8_t> tile_rgb;            // per coloured tile: 8 rows of 8 RGB pixels
  std::vector<video::VqxSample> tile_samples;    // per coloured tile: its 64 background samples
  std::size_t tiles_coloured = 0;
  std::vector<HubSpan> band;                     // the spans of the map row being drawn
  std::vector<video::VqxSample> objects;         // per screen pixel: the sprite sample shown
  std::vector<std::uint32_t> placed;             // screen pixels a sprite sample landed on
  HoleFillScratch holes;
  std::array<video::Rgb, 32> background_rgb{};
  std::array<video::Rgb, 32> object_rgb{};
};

// Starts a frame drawn with `colours`: the tiles coloured for an earlier frame are forgotten.
void begin_hub_frame(const HubColours& colours, HubBuffers& buffers);

// The screen's pixels inside `clip` (screen coordinates, within 160 x 144) at (left + x, top + y)
// of `picture`, clipped to it; the error text of a colour index past 3 otherwise.
std::expected<void, std::string> draw_hub_screen(const HubColours& colours, const HubScreen& screen,
                                                 render::PixelRect clip, int left, int top, HubBuffers& buffers,
                                                 video::RgbFrame& picture);

}  // namespace orv2::vivid
