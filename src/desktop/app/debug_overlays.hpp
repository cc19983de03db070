#pragma once

// The game view's two debug overlays as outlines in window points: the live level's hit boxes
// and the console screen's border inside a wider view.

#include <array>
#include <cstdint>
#include <vector>

#include "desktop/app/debug_panel.hpp"
#include "runtime/session/session.hpp"

namespace orv2::desktop::app {

struct OverlayOutline {
  float x = 0, y = 0, width = 0, height = 0;  // points, in the window
  std::array<std::uint8_t, 3> colour{};       // red, green, blue

  bool operator==(const OverlayOutline&) const = default;
};

// Where the game picture lies in the window, in points, and the view it shows in console pixels.
struct GameViewPlacement {
  float left = 0, top = 0, width = 0;
  std::uint32_t view_width = 0, view_height = 0;
};

// The outlines the switched-on overlays draw; the caller clips them to the game rectangle.
std::vector<OverlayOutline> debug_overlay_outlines(const session::Session& session, const DebugPanelFields& fields,
                                                   const GameViewPlacement& placement);

}  // namespace orv2::desktop::app
