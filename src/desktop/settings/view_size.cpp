#include <algorithm>
#include <cmath>
#include <cstdint>

#include "desktop/settings/settings.hpp"

namespace orv2::desktop::settings {
namespace {

// The view's height in console pixels for each camera zoom.
std::uint64_t base_height(CameraZoom zoom) {
  switch (zoom) {
    case CameraZoom::Native:
      return 144;
    case CameraZoom::Zoom125:
      return 180;
    case CameraZoom::Zoom150:
      return 216;
    case CameraZoom::Zoom200:
      return 288;
  }
  return 144;
}

// A window side as a whole number: truncated, with negatives and NaN as 0 and large values capped.
std::uint32_t window_side(float value) {
  if (!(value > 0.0f)) return 0;
  // 4294967040 is the largest float below 2^32.
  if (value > 4294967040.0f) return 4294967295u;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::pair<std::uint32_t, std::uint32_t> Settings::view_size_for_window(std::uint32_t width,
                                                                       std::uint32_t height) const {
  const std::uint64_t h = base_height(camera_zoom);
  const std::uint64_t w0 = h * 10 / 9;
  // A very wide or tall window could give more than 32 bits; such a side stays at the largest value.
  const auto pair = [](std::uint64_t w, std::uint64_t hh) {
    constexpr std::uint64_t kMax = UINT32_MAX;
    return std::pair{static_cast<std::uint32_t>(std::min(w, kMax)), static_cast<std::uint32_t>(std::min(hh, kMax))};
  };
  switch (widescreen) {
    case Widescreen::Off:
      return pair(w0, h);
    case Widescreen::Wide16x9:
      return pair(h * 16 / 9, h);
    case Widescreen::Wide21x9:
      return pair(h * 21 / 9, h);
    case Widescreen::WindowSize:
      break;
  }
  if (width == 0 || height == 0) return pair(w0, h);
  const std::uint64_t w = width;
  const std::uint64_t wh = height;
  // At least as wide as 10:9: keep the height and follow the window's aspect in width.
  if (w * h >= wh * w0) return pair(w * h / wh, h);
  return pair(w0, wh * w0 / w);
}

std::pair<std::uint32_t, std::uint32_t> Settings::view_size() const {
  return view_size_for_window(window_side(window_size[0]), window_side(window_size[1]));
}

}  // namespace orv2::desktop::settings
