/*
 * Replays a recorded view by shifting every shape by the distance between the recorded area's
 * centre and the current one, resizing nothing.
 */
#include "desktop/app/view_shapes.hpp"

#include <cmath>

namespace orv2::desktop::app {

std::vector<ViewShape> replayed_shapes(const RecordedView& recorded, const PointRect& area, const PointRect& clip,
                                       float pixels_per_point) {
  // A scale that is not positive falls back to one pixel a point, so the rounding below never
  // divides by zero.
  const float ppp = pixels_per_point > 0.0f ? pixels_per_point : 1.0f;
  // A shift of -140.25 points at 2 pixels a point is -280.5 pixels. std::round takes that away
  // from zero to -281, which is -140.5 points.
  const auto whole_pixels = [ppp](float points) { return std::round(points * ppp) / ppp; };
  const float dx = whole_pixels((area.left + area.right) * 0.5f - (recorded.area.left + recorded.area.right) * 0.5f);
  const float dy = whole_pixels((area.top + area.bottom) * 0.5f - (recorded.area.top + recorded.area.bottom) * 0.5f);
  std::vector<ViewShape> shapes;
  shapes.reserve(recorded.shapes.size());
  for (const ViewShape& shape : recorded.shapes) {
    ViewShape moved = shape;
    moved.rect = shape.rect.moved(dx, dy);
    moved.clip = shape.clip.moved(dx, dy).intersected(clip);
    shapes.push_back(std::move(moved));
  }
  return shapes;
}

}  // namespace orv2::desktop::app
