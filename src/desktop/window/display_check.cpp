#include "desktop/window/display_check.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace orv2::desktop::window {
namespace {

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Whether `driver` is one of the comma-separated `requested` drivers, which SDL matches ignoring
// case.
bool driver_requested(std::string_view driver, std::string_view requested) {
  while (!requested.empty()) {
    const std::size_t comma = requested.find(',');
    if (same_name_ignoring_case(requested.substr(0, comma), driver)) return true;
    if (comma == std::string_view::npos) break;
    requested.remove_prefix(comma + 1);
  }
  return false;
}

// Whether SDL's video driver `driver` shows windows on a screen.
bool driver_shows_windows(std::string_view driver) {
  // SDL's drivers without a screen: memory only, or input devices only.
  constexpr std::array<std::string_view, 3> kUnseen = {"offscreen", "dummy", "evdev"};
  for (const std::string_view unseen : kUnseen) {
    if (driver == unseen) return false;
  }
  return !driver.empty();
}

}  // namespace

std::optional<std::string> no_display_failure(std::string_view driver, const VideoEnvironment& environment) {
  if (driver_shows_windows(driver)) return std::nullopt;
  if (!driver.empty() && driver_requested(driver, environment.requested_drivers)) {
    return "The video driver " + std::string(driver) + ", chosen by SDL_VIDEODRIVER, shows no window";
  }
  if (environment.display.empty() && environment.wayland_display.empty()) {
    return std::string("No display found: DISPLAY and WAYLAND_DISPLAY are not set");
  }
  // A display was named but did not answer (a stopped server, a missing runtime folder).
  std::string named;
  if (!environment.display.empty()) named = "DISPLAY=" + std::string(environment.display);
  if (!environment.wayland_display.empty()) {
    named += named.empty() ? "" : " or ";
    named += "WAYLAND_DISPLAY=" + std::string(environment.wayland_display);
  }
  return "No display could be opened at " + named;
}

}  // namespace orv2::desktop::window
