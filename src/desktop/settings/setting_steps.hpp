#pragma once

// How the settings panel's rows step the settings: levels in tenths, the stick dead zone in
// 5% steps, the window scale around 1..8, the view's aspect and camera zoom around their four
// values.

#include <cstdint>
#include <string>
#include <string_view>

#include "desktop/settings/settings.hpp"

namespace orv2::desktop::settings {

// A level 0..1 stepped by s tenths (a step of 0 means one tenth up, as an activation does),
// kept within 0..1.
float stepped_level(float level, int step);
// "70%": the level in whole percent.
std::string percent_text(float value);

// The stick dead zone 0.1..0.8 stepped by 5% per step (a step of 0 means one step up).
float stepped_dead_zone(float dead_zone, int step);
// The dead zone's place on its bar, 0 at 10%, 1 at 80%.
float dead_zone_bar(float dead_zone);

// A window scale 1..8 stepped with wrap-around: 8 + 1 gives 1, 1 - 1 gives 8.
std::uint8_t stepped_window_scale(std::uint8_t factor, int step);

// The view's aspect stepped with wrap-around: Off, 16:9, 21:9, Window size, Off...
Widescreen stepped_widescreen(Widescreen widescreen, int step);
// "Off", "16:9", "21:9" or "Window size".
std::string_view widescreen_label(Widescreen widescreen);

// The camera zoom stepped with wrap-around: 100%, 125%, 150%, 200%, 100%...
CameraZoom stepped_camera_zoom(CameraZoom zoom, int step);
// "100%", "125%", "150%" or "200%".
std::string_view camera_zoom_label(CameraZoom zoom);

}  // namespace orv2::desktop::settings
