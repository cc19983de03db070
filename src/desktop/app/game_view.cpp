/*
 * Works out the geometry of the game view. It fits the picture into an area at a uniform scale,
 * optionally whole and capped by an integer zoom, and centres it. It maps a click on the
 * file-select screen to a cursor target. It sizes the window for a whole zoom factor, so that the
 * picture plus the toolbar room fits the usable screen, and it steps the zoom factor within 1..8.
 * Conversions from floating point to integers saturate, and NaN gives 0.
 */
#include "desktop/app/game_view.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orv2::desktop::app {
namespace {

// floor() as a signed 32-bit value, saturating; NaN gives 0.
std::int32_t floor_i32(double value) {
  if (std::isnan(value)) return 0;
  const double f = std::floor(value);
  // Values beyond the int32 range clamp to its ends instead of overflowing in the cast.
  if (f <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  if (f >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(f);
}

// The least room kept for the toolbar above the picture, in points: one line and more.
constexpr float kToolbarRoom = 48.0f;
constexpr float kMinWindowWidth = 480.0f;
constexpr float kMinWindowHeight = 400.0f;

// The window for a whole zoom `factor` with nothing to limit it.
std::pair<float, float> unlimited_zoom_window(std::pair<std::uint32_t, std::uint32_t> view,
                                              std::uint32_t factor, float pixels_per_point,
                                              const ToolbarMeasures& toolbar) {
  const float p = pixels_per_point;
  // View pixels times the factor, converted to points, but never narrower than the minimum window.
  const float width =
      std::max(static_cast<float>(view.first) * static_cast<float>(factor) / p, kMinWindowWidth);
  // The window's edge lies on whole points: the toolbar gets the room it takes at the width the
  // window gets, rounded up.
  const float room = std::max(kToolbarRoom, std::ceil(toolbar_height(toolbar, width)));
  const float height = static_cast<float>(view.second) * static_cast<float>(factor) / p + room;
  return {width, std::max(height, kMinWindowHeight)};
}

}  // namespace

std::uint32_t saturating_u32(double value) {
  // The negated test sends NaN, zero and negatives to 0.
  if (!(value > 0.0)) return 0;
  if (value >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(value);
}

PicturePlacement place_picture(std::uint32_t area_width, std::uint32_t area_height, std::uint32_t view_width,
                               std::uint32_t view_height, bool integer_scaling, const settings::Zoom& zoom) {
  PicturePlacement out;
  // With any size zero, the default placement is returned unchanged.
  if (area_width == 0 || area_height == 0 || view_width == 0 || view_height == 0) return out;
  const double w = view_width;
  const double h = view_height;
  // This is the largest uniform scale that fits both ways. A 500 x 450 area with a 160 x 144 view
  // gives min(3.125, 3.125) = 3.125, and whole scaling floors it to 3.
  double s = std::min(area_width / w, area_height / h);
  if (integer_scaling) s = std::floor(s);
  // With whole scaling, an area smaller than the view floors to 0 and gets the default placement.
  if (s == 0.0) return out;
  if (zoom.kind == settings::Zoom::Kind::Integer)
    s = std::min(s, static_cast<double>(std::max<std::uint8_t>(zoom.factor, 1)));
  out.width = saturating_u32(std::round(w * s));
  out.height = saturating_u32(std::round(h * s));
  // A picture wider than the area (rounding) gives an offset of 0 rather than a wrapped one.
  out.offset_x = area_width >= out.width ? (area_width - out.width) / 2 : 0;
  out.offset_y = area_height >= out.height ? (area_height - out.height) / 2 : 0;
  // Integer division gives the whole scale actually drawn: 500 pixels for a 160-pixel view gives
  // 3.
  out.drawn_scale = out.width / view_width;
  return out;
}

std::optional<FileSelectTarget> file_select_target_for_click(double click_x, double click_y, double rect_left,
                                                             double rect_top, double rect_width,
                                                             double rect_height, std::uint32_t view_width,
                                                             std::uint32_t view_height, bool vivid,
                                                             std::uint8_t cursor_x) {
  // A rectangle under one point in either direction accepts no clicks.
  if (rect_width < 1.0 || rect_height < 1.0) return std::nullopt;
  if (click_x < rect_left || click_y < rect_top || click_x > rect_left + rect_width ||
      click_y > rect_top + rect_height) {
    return std::nullopt;
  }
  const std::int64_t w = view_width;
  const std::int64_t h = view_height;
  // The click is mapped to a view pixel, minus the margin that centres 160 x 144 in a larger view.
  // Example: a 160-wide view drawn 480 wide, clicked 300 in, gives floor(160 * 300 / 480) = 100.
  const std::int64_t px = std::int64_t{floor_i32(w * (click_x - rect_left) / rect_width)} - (w - 160) / 2;
  const std::int64_t py = std::int64_t{floor_i32(h * (click_y - rect_top) / rect_height)} - (h - 144) / 2;
  if (px < 0 || px >= 160 || py < 0 || py >= 144) return std::nullopt;
  std::int64_t x = px;
  // For vivid, a cursor at 152 or beyond moves x by cursor_x - 152, capped at 255.
  if (vivid && cursor_x >= 152) x = std::min<std::int64_t>(x + (cursor_x - 152), 255);
  // The bands run below 56, below 88, below 120 and below 168; the last band is reached only
  // through the vivid move, since px stays under 160. Example: x = 100 gives {0, 104}.
  if (x < 56) return FileSelectTarget{0, 40};
  if (x < 88) return FileSelectTarget{0, 72};
  if (x < 120) return FileSelectTarget{0, 104};
  if (x < 168) return FileSelectTarget{1, 0};
  return vivid ? FileSelectTarget{2, 1} : FileSelectTarget{1, 1};
}

std::pair<float, float> zoom_window_size(std::pair<std::uint32_t, std::uint32_t> view, std::uint32_t factor,
                                         float pixels_per_point, const ToolbarMeasures& toolbar,
                                         std::optional<std::pair<float, float>> usable) {
  // A scale of zero or below counts as 1.
  const float p = pixels_per_point > 0.0f ? pixels_per_point : 1.0f;
  std::pair<float, float> window = unlimited_zoom_window(view, factor, p, toolbar);
  if (!usable) return window;
  // A window cut to the screen would draw a smaller scale inside black bands: the largest zoom
  // whose whole window fits is asked for instead, and the smallest window where none fits.
  for (std::uint32_t smaller = factor; smaller > 1; --smaller) {
    if (window.first <= usable->first && window.second <= usable->second) return window;
    window = unlimited_zoom_window(view, smaller - 1, p, toolbar);
  }
  return window;
}

std::optional<std::pair<float, float>> start_window_size(
    std::pair<float, float> window, const settings::Zoom& zoom, std::pair<std::uint32_t, std::uint32_t> view,
    float pixels_per_point, const ToolbarMeasures& toolbar, std::pair<float, float> usable) {
  // A window that already fits is kept: nullopt means no change.
  if (window.first <= usable.first && window.second <= usable.second) return std::nullopt;
  if (zoom.kind == settings::Zoom::Kind::Integer) {
    return zoom_window_size(view, std::max<std::uint32_t>(zoom.factor, 1), pixels_per_point, toolbar, usable);
  }
  // Without an integer zoom, the window is cut to the usable area but never made smaller than the
  // minimum.
  return std::pair{std::max(std::min(window.first, usable.first), kMinWindowWidth),
                   std::max(std::min(window.second, usable.second), kMinWindowHeight)};
}

std::uint8_t stepped_zoom(std::uint32_t drawn_scale, int delta) {
  // Widening to 64 bits avoids overflow, and the result is clamped to 1..8: 8 + 1 gives 8, and 0 -
  // 1 gives 1.
  std::int64_t factor = static_cast<std::int64_t>(drawn_scale) + delta;
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>(factor, 1, 8));
}

}  // namespace orv2::desktop::app
