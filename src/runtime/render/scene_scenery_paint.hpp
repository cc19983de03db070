#pragma once

// Scenery of a fixed scene painted into a view: each 16 x 16 cell of the scene's canvas names
// one of the 90 blocks of the scene's own 160 x 144 picture (block m is the square at
// (16 * (m mod 10), 16 * (m div 10))), so the paint always matches the live screen's tiles and
// palette. One painter fills the margins around the console screen, the other the screen's own
// background pixels under the canvas cells that lie inside it.

#include <cstdint>
#include <span>
#include <vector>

#include "core/scenery/scenery_canvas.hpp"
#include "core/video/decoded_tile.hpp"
#include "core/video/picture.hpp"
#include "runtime/render/frame_helpers.hpp"

namespace orv2::render {

// Where the console screen's top-left pixel lies in the view.
struct ScreenOffset {
  int x = 0;
  int y = 0;

  friend bool operator==(const ScreenOffset&, const ScreenOffset&) = default;
};

// The picture of a 32-column tile map through a palette: tile map byte (y / 8) * 32 + x / 8
// (none past the map) by the background slot rule into `tiles` (colour 0 past the set).
video::ShadeFrame render_tile_map_screen(std::span<const std::uint8_t> tile_map, std::span<const video::DecodedTile> tiles,
                                         const video::ShadePalette& palette);

// What a painter paints over: a picture of w x h view pixels at `scale` output pixels each, one
// or three bytes a pixel.
struct SceneryTarget {
  std::vector<std::uint8_t>& pixels;
  int scale = 1;
  int width = 0;
  int height = 0;
};

// Where the paint comes from and where it stays off: the scene's canvas and its 160 x 144
// picture (in the target's bytes a pixel), the screen offset, the screen rectangles (in console
// screen coordinates: the screen itself first), and a w x h status mask (empty: none).
struct ScenerySource {
  const scenery::SceneryCanvas& canvas;
  std::span<const std::uint8_t> fixed;
  ScreenOffset offset;
  std::span<const PixelRect> rects;
  std::span<const std::uint8_t> status_mask;
};

// Paints the margins: view pixels outside the console screen and outside every rectangle
// and the status mask take the block pixel of their canvas cell. Nothing happens unless the
// canvas has cells, the view is larger than the screen, and every size fits.
void paint_margin_scenery_shade(const SceneryTarget& target, const ScenerySource& source);
void paint_margin_scenery_rgb(const SceneryTarget& target, const ScenerySource& source);

// Paints canvas cells inside the console screen (at any view size) where the token-mode copy of the target shows
// the background palette (tokens 0..3), outside the rectangles after the first and the status
// mask. The RGB twin reads the copy as (palette, shade) pairs and replaces a pixel only where
// it still equals the fixed picture's pixel there.
void paint_fixed_scene_scenery_shade(const SceneryTarget& target, std::span<const std::uint8_t> tokens,
                                     const ScenerySource& source);
void paint_fixed_scene_scenery_rgb(const SceneryTarget& target, std::span<const std::uint8_t> token_pairs,
                                   const ScenerySource& source);

}  // namespace orv2::render
