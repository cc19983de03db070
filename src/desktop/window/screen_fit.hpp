#pragma once

// Keeping the window on its screen: the largest inner size that fits the display's usable area
// (the desktop less its panels) with the window manager's frame around it, and where a window moves
// to lie within that area. Points throughout, as SDL's screen coordinates are.

#include <utility>

namespace orv2::desktop::window {

// A rectangle of the desktop.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The window manager's frame around the window's inner area: title bar and borders; all 0 where
// none is reported.
struct FrameExtents {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// The largest inner size whose window, frame included, fits in `usable`.
std::pair<float, float> usable_inner_size(const ScreenRect& usable, const FrameExtents& frame);

// The inner top-left for a window whose inner area is `width` x `height` at (x, y): moved as little
// as makes the framed window lie within `usable`; where it is larger than that, its top-left corner
// stays on screen.
std::pair<int, int> position_within(int x, int y, int width, int height, const ScreenRect& usable,
                                    const FrameExtents& frame);

}  // namespace orv2::desktop::window
