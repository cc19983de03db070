/*
 * Works out where a view looks into a level. camera_origin centres the view on the camera, raised
 * by the bias and the lift. Small and exact views stop there. Large views are clamped into
 * per-axis ranges that axis_range derives from the bounds and the level size; during a screen
 * change they are blended between a clamp against the from rectangle and one against the to
 * rectangle. view_offsets then splits the camera's smoothing offset between the background and the
 * sprites. best_supersample_factor stands apart from the rest.
 */
#include "runtime/render/view.hpp"

#include <algorithm>

namespace orv2::render {
namespace {

// An inclusive range of allowed origins on one axis; lo equals hi when the view is pinned to one
// position.
struct Range {
  std::int32_t lo;
  std::int32_t hi;
};

// Allowed origins on one axis for a view `extent` wide.
Range axis_range(std::int32_t min, std::int32_t max, std::int32_t level_extent, std::int32_t extent) {
  // A negative min is raised to 0, and max is cut to the level's extent. Example: min 0, max 512,
  // level 512, extent 240 gives the range 0..272.
  const std::int32_t lo = std::max(min, 0);
  const std::int32_t top = std::min(level_extent, max);
  if (top - lo >= extent) {
    return {lo, top - extent};
  }
  // Bounds narrower than the view: centre the view on them.
  const std::int32_t s = top + lo - extent;
  // If s is -1, s / 2 already truncates to 0, so the test only matters below -1, where it gives 0
  // instead of a negative origin. Example: bounds 100..320, extent 240, level 512: s = 180, so the
  // origin is min(90, 272) = 90.
  const std::int32_t fixed = s < -1 ? 0 : std::min(s / 2, std::max(level_extent - extent, 0));
  return {fixed, fixed};
}

// Reads only the current rectangle; transitions go through still_bounds to reach from or to.
Range x_range(ViewGeometry view, const camera::CameraBounds& bounds) {
  return axis_range(bounds.current.min_x, bounds.current.max_x, bounds.level_width, view.width);
}

Range y_range(ViewGeometry view, const camera::CameraBounds& bounds) {
  return axis_range(bounds.current.min_y, bounds.current.max_y, bounds.level_height, view.height);
}

ViewPoint unclamped_origin(ViewGeometry view, std::uint16_t camera_x, std::uint16_t camera_y,
                           std::int32_t view_y_bias) {
  // Example: view 240x176, camera (200, 200), bias 6: the lift is (176 - 144) / 4 = 8, so the
  // origin is x = 200 - 120 = 80 and y = 200 - 88 - 6 - 8 = 98.
  return {camera_x - view.width / 2, camera_y - view.height / 2 - view_y_bias - view.lift()};
}

// Turns a copy of the bounds into a still record whose current rectangle is `rect`, so that
// x_range and y_range read from or to.
camera::CameraBounds still_bounds(const camera::CameraBounds& bounds, const camera::ScreenRect& rect) {
  camera::CameraBounds still = bounds;
  still.kind = camera::CameraBounds::kStill;
  still.current = rect;
  return still;
}

}  // namespace

ViewClass ViewGeometry::view_class() const {
  if (width < 160 || height < 144) {
    return ViewClass::Small;
  }
  return width == 160 && height == 144 ? ViewClass::Exact : ViewClass::Large;
}

// Integer division: 240x160 gives 4, while 161x147 gives 3 / 4 = 0.
int ViewGeometry::lift() const { return is_large() ? (height - 144) / 4 : 0; }

ViewPoint clamp_camera_origin(ViewGeometry view, std::int32_t x, std::int32_t y,
                              const camera::CameraBounds& bounds) {
  const Range rx = x_range(view, bounds);
  const Range ry = y_range(view, bounds);
  // When lo equals hi, every input gives the centred origin.
  return {std::min(std::max(x, rx.lo), rx.hi), std::min(std::max(y, ry.lo), ry.hi)};
}

ViewPoint camera_origin(ViewGeometry view, std::uint16_t camera_x, std::uint16_t camera_y,
                        std::int32_t view_y_bias, const camera::CameraBounds& bounds) {
  const ViewPoint origin = unclamped_origin(view, camera_x, camera_y, view_y_bias);
  if (!view.is_large()) {
    return origin;  // the view follows the camera exactly, as the console screen does
  }
  if (bounds.kind == camera::CameraBounds::kStill) {
    return clamp_camera_origin(view, origin.x, origin.y, bounds);
  }
  // start is the origin as it stood at progress 0, moved back by direction times progress, and
  // clamped into from. end is where it will stand after all steps, clamped into to. The result is
  // a linear blend with truncating division. Example: progress 80 of 160, start 16, end 260 gives
  // 16 + 244 * 80 / 160 = 138.
  const std::int32_t progress = bounds.progress;
  const std::int32_t remaining = bounds.steps - progress;
  const ViewPoint start =
      clamp_camera_origin(view, origin.x - bounds.direction_x * progress,
                          origin.y - bounds.direction_y * progress, still_bounds(bounds, bounds.from));
  const ViewPoint end =
      clamp_camera_origin(view, origin.x + bounds.direction_x * remaining,
                          origin.y + bounds.direction_y * remaining, still_bounds(bounds, bounds.to));
  // The camera never reports 0 steps; a broken record shows the start instead of dividing by 0.
  if (bounds.steps == 0) {
    return start;
  }
  return {start.x + (end.x - start.x) * progress / bounds.steps, start.y + (end.y - start.y) * progress / bounds.steps};
}

ViewOffsets view_offsets(ViewGeometry view, std::uint16_t camera_x, std::uint16_t camera_y,
                         std::int32_t view_y_bias, const camera::CameraBounds& bounds, int scale,
                         std::int32_t camera_offset_x, std::int32_t camera_offset_y) {
  const ViewPoint origin = camera_origin(view, camera_x, camera_y, view_y_bias, bounds);
  const ViewPoint unclamped = unclamped_origin(view, camera_x, camera_y, view_y_bias);
  ViewOffsets out;
  out.origin_x = origin.x;
  out.origin_y = origin.y;
  if (!view.is_large()) {
    out.background_offset_x = camera_offset_x;
    out.background_offset_y = camera_offset_y;
  } else {
    // While the camera changes screens the origin is fixed: no smoothing against the bounds.
    const bool still = bounds.kind == camera::CameraBounds::kStill;
    // During a transition the range collapses to the origin, so the clamp returns the origin. The
    // background offset is then 0, and the sprites carry minus the camera offset.
    const Range rx = still ? x_range(view, bounds) : Range{origin.x, origin.x};
    const Range ry = still ? y_range(view, bounds) : Range{origin.y, origin.y};
    // Example: view 240x160, camera x 400, scale 2, offset 6: the origin is 272 and unclamped is
    // 280. clamp(554, 0, 544) = 544, so the background offset is 544 - 544 = 0.
    out.background_offset_x =
        scale * origin.x - std::clamp(scale * unclamped.x - camera_offset_x, scale * rx.lo, scale * rx.hi);
    out.background_offset_y =
        scale * origin.y - std::clamp(scale * unclamped.y - camera_offset_y, scale * ry.lo, scale * ry.hi);
  }
  // The pixels the clamp removed, scaled, plus the background offset, less the camera offset. In
  // the example above that is 16 + 0 - 6 = 10. For small and exact views unclamped equals origin,
  // so the result is 0.
  out.sprite_offset_x = (unclamped.x - origin.x) * scale + out.background_offset_x - camera_offset_x;
  out.sprite_offset_y = (unclamped.y - origin.y) * scale + out.background_offset_y - camera_offset_y;
  return out;
}

int best_supersample_factor(int width, int height, int n) {
  if (n < 2) {
    return 1;
  }
  // Computed in 64 bits so that pixels * i * i cannot overflow int.
  const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
  for (int i = n; i >= 2; --i) {
    // Example: 240x160 = 38400 pixels, n 9: 9 gives 3110400, over the limit; 3 divides 9 and gives
    // 345600, which fits. For n 7 at 160x144, 7 does not fit and nothing from 6 to 2 divides 7, so
    // the result is 1.
    if (n % i == 0 && pixels * i * i <= 0x100000) {
      return i;
    }
  }
  return 1;
}

}  // namespace orv2::render
