/*
 * Turns one step on a settings-panel row into the setting's next value, and gives the text or bar
 * position the row shows. Levels and the dead zone are rounded to whole tenths or percent before
 * the step, so a stored value between steps snaps to the grid, and they are clamped at the ends.
 * The window scale, aspect and camera zoom wrap around instead. Labels are looked up by the enum's
 * integer value, so each array must follow its enum's order.
 */
#include "desktop/settings/setting_steps.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

namespace orv2::desktop::settings {
namespace {

// The shown values in the enums' order.
constexpr std::array<std::string_view, 4> kWidescreenLabels = {"Off", "16:9", "21:9", "Window size"};
constexpr std::array<std::string_view, 4> kCameraZoomLabels = {"100%", "125%", "150%", "200%"};

// Index + step around `count` values.
template <class Enum>
Enum cycled(Enum value, int step, int count) {
  // Adding count before the second modulo keeps a negative step in range: Wide21x9 (2) stepped by
  // -3 gives (-1 % 4 + 4) % 4 = 3, which is WindowSize.
  return static_cast<Enum>(((static_cast<int>(value) + step) % count + count) % count);
}

}  // namespace

float stepped_level(float level, int step) {
  const long tenths = std::lround(level * 10.0f) + (step != 0 ? step : 1);
  return static_cast<float>(std::clamp(tenths, 0L, 10L)) / 10.0f;
}

std::string percent_text(float value) { return fmt::format("{}%", std::lround(value * 100.0f)); }

float stepped_dead_zone(float dead_zone, int step) {
  const long percent = std::lround(dead_zone * 100.0f) + 5L * (step != 0 ? step : 1);
  return static_cast<float>(std::clamp(percent, 10L, 80L)) / 100.0f;
}

float dead_zone_bar(float dead_zone) { return (dead_zone - 0.1f) / 0.7f; }

std::uint8_t stepped_window_scale(std::uint8_t factor, int step) {
  const int n = std::clamp<int>(factor, 1, 8);
  return static_cast<std::uint8_t>(((n - 1 + step) % 8 + 8) % 8 + 1);
}

Widescreen stepped_widescreen(Widescreen widescreen, int step) {
  return cycled(widescreen, step, static_cast<int>(kWidescreenLabels.size()));
}

std::string_view widescreen_label(Widescreen widescreen) {
  // The modulo keeps an enum value past the last label from indexing beyond the array.
  return kWidescreenLabels[static_cast<std::size_t>(widescreen) % kWidescreenLabels.size()];
}

CameraZoom stepped_camera_zoom(CameraZoom zoom, int step) {
  return cycled(zoom, step, static_cast<int>(kCameraZoomLabels.size()));
}

std::string_view camera_zoom_label(CameraZoom zoom) {
  return kCameraZoomLabels[static_cast<std::size_t>(zoom) % kCameraZoomLabels.size()];
}

}  // namespace orv2::desktop::settings
