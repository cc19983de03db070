#pragma once

// Whether the window would be seen at all. Where no display answers, SDL's video falls back to a
// driver that draws into memory ("offscreen"): the window opens, nobody sees it, and a game that
// only runs while its window has the focus would never run. Such a start fails instead, saying
// what is missing.

#include <optional>
#include <string>
#include <string_view>

namespace orv2::desktop::window {

// The environment SDL picked its video driver from; each text empty when unset.
struct VideoEnvironment {
  std::string_view requested_drivers;  // SDL_VIDEODRIVER: the drivers the user asked for, comma-separated
  std::string_view display;            // DISPLAY
  std::string_view wayland_display;    // WAYLAND_DISPLAY
};

// The start failure when SDL's video driver `driver` shows no windows on a screen (memory only,
// input devices only, or none): the driver when the user asked for it, otherwise the display that
// is missing or did not answer. None when the window can be seen.
std::optional<std::string> no_display_failure(std::string_view driver, const VideoEnvironment& environment);

}  // namespace orv2::desktop::window
