#include "desktop/window/display_check.hpp"

#include <array>

namespace orv2::desktop::window {

bool driver_shows_windows(std::string_view driver) {
  // SDL's drivers without a screen: memory only, or input devices only.
  constexpr std::array<std::string_view, 3> kUnseen = {"offscreen", "dummy", "evdev"};
  for (const std::string_view unseen : kUnseen) {
    if (driver == unseen) return false;
  }
  return !driver.empty();
}

std::optional<std::string> no_display_failure(std::string_view driver, std::string_view display,
                                              std::string_view wayland_display) {
  if (driver_shows_windows(driver)) return std::nullopt;
  if (display.empty() && wayland_display.empty()) {
    return std::string("No display found: DISPLAY and WAYLAND_DISPLAY are not set");
  }
  // A display was named but did not answer (a stopped server, a missing runtime folder).
  std::string named;
  if (!display.empty()) named = "DISPLAY=" + std::string(display);
  if (!wayland_display.empty()) {
    named += named.empty() ? "" : " or ";
    named += "WAYLAND_DISPLAY=" + std::string(wayland_display);
  }
  return "No display could be opened at " + named;
}

}  // namespace orv2::desktop::window
