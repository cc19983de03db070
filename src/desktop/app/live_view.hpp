#pragma once

// The shapes of one live draw of the game view, in painting order: the castle backdrop, the game
// picture, the debug overlays and the debug-pause label. The window paints them and keeps them
// as the view that a menu screen shows frozen behind it.

#include <optional>
#include <vector>

#include "desktop/app/debug_overlays.hpp"
#include "desktop/app/gui_textures.hpp"
#include "desktop/app/view_shapes.hpp"

namespace orv2::desktop::app {

// The label painted over the view while the debug pause holds the game.
inline constexpr const char* kDebugPausedLabel = "DEBUG PAUSED \u00B7 F3 to step";

struct LiveViewParts {
  PointRect area;                     // the central area's available rectangle
  PointRect clip;                     // the region's clip rectangle
  PointRect game;                     // the game picture's rectangle; empty when none is drawn
  TextureId frame_texture = 0;        // the game picture
  std::optional<ViewShape> backdrop;  // the castle backdrop, when one is drawn
  std::vector<OverlayOutline> overlays;
  bool debug_paused = false;
};

std::vector<ViewShape> live_view_shapes(const LiveViewParts& parts);

}  // namespace orv2::desktop::app
