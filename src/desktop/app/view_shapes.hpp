#pragma once

// The game view as a list of shapes in window points: what one live draw painted into the
// central panel, kept so that the same view can be painted again, frozen, behind a menu screen.
// The window shell paints the shapes; nothing here knows the GUI toolkit.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/app/gui_textures.hpp"

namespace orv2::desktop::app {

// A rectangle in window points, edges included.
struct PointRect {
  float left = 0, top = 0, right = 0, bottom = 0;

  float width() const { return right - left; }
  float height() const { return bottom - top; }
  PointRect moved(float dx, float dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  // The common part; empty (right <= left or bottom <= top) when they do not overlap.
  PointRect intersected(const PointRect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }

  friend bool operator==(const PointRect&, const PointRect&) = default;
};

using Rgba = std::array<std::uint8_t, 4>;  // red, green, blue, alpha (not premultiplied)

struct ViewShape {
  enum class Kind : std::uint8_t {
    Image,    // `texture` stretched over `rect`, texture coordinates (0, 0)-(1, 1), white tint
    Outline,  // a 1-point outline drawn inside `rect` in `colour`, no fill
    Text,     // `text` with its top-left at (rect.left, rect.top), `font_size` points, `colour`
  };
  Kind kind = Kind::Image;
  PointRect rect;
  PointRect clip;          // nothing outside it is painted
  TextureId texture = 0;   // Image
  Rgba colour{255, 255, 255, 255};
  float font_size = 0.0f;  // Text
  std::string text;        // Text

  friend bool operator==(const ViewShape&, const ViewShape&) = default;
};

// The shapes of the last live draw and the central area they were drawn in.
struct RecordedView {
  std::vector<ViewShape> shapes;
  PointRect area;
};

// The recorded shapes moved so that the recorded area's centre lies on `area`'s centre (the move
// rounded to whole physical pixels at `pixels_per_point`, so that pictures stay sharp), each
// clipped to its own moved clip rectangle and to `clip`. Sizes stay as they were recorded: a
// resized window recentres the frozen view without rescaling it.
std::vector<ViewShape> replayed_shapes(const RecordedView& recorded, const PointRect& area, const PointRect& clip,
                                       float pixels_per_point);

}  // namespace orv2::desktop::app
