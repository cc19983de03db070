#include "desktop/window/screen_fit.hpp"

#include <algorithm>

namespace orv2::desktop::window {
namespace {

// The start of a span `length` long moved as little as makes it lie within [low, high); a span
// longer than that starts at `low`.
int clamp_span(int start, int length, int low, int high) {
  return std::max(low, std::min(start, high - length));
}

}  // namespace

std::pair<float, float> usable_inner_size(const ScreenRect& usable, const FrameExtents& frame) {
  const int width = usable.width - frame.left - frame.right;
  const int height = usable.height - frame.top - frame.bottom;
  return {static_cast<float>(std::max(width, 0)), static_cast<float>(std::max(height, 0))};
}

std::pair<int, int> position_within(int x, int y, int width, int height, const ScreenRect& usable,
                                    const FrameExtents& frame) {
  const int outer_x =
      clamp_span(x - frame.left, width + frame.left + frame.right, usable.x, usable.x + usable.width);
  const int outer_y =
      clamp_span(y - frame.top, height + frame.top + frame.bottom, usable.y, usable.y + usable.height);
  return {outer_x + frame.left, outer_y + frame.top};
}

}  // namespace orv2::desktop::window
