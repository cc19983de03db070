#include "desktop/window/display_check.hpp"

#include <gtest/gtest.h>

namespace orv2::desktop::window {
namespace {

TEST(DisplayCheck, AWindowNobodyCanSeeNamesTheMissingDisplay) {
  struct Case {
    const char* name;
    const char* driver;
    const char* display;
    const char* wayland_display;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"X11", "x11", ":0", "", std::nullopt},
      {"Wayland", "wayland", "", "wayland-0", std::nullopt},
      {"Windows", "windows", "", "", std::nullopt},
      {"nothing set, offscreen", "offscreen", "", "",
       "No display found: DISPLAY and WAYLAND_DISPLAY are not set"},
      {"nothing set, dummy", "dummy", "", "", "No display found: DISPLAY and WAYLAND_DISPLAY are not set"},
      {"nothing set, evdev", "evdev", "", "", "No display found: DISPLAY and WAYLAND_DISPLAY are not set"},
      {"no driver", "", "", "", "No display found: DISPLAY and WAYLAND_DISPLAY are not set"},
      {"X server gone", "offscreen", ":99", "", "No display could be opened at DISPLAY=:99"},
      {"Wayland unreachable", "offscreen", "", "wayland-1",
       "No display could be opened at WAYLAND_DISPLAY=wayland-1"},
      {"both unreachable", "offscreen", ":5", "wayland-0",
       "No display could be opened at DISPLAY=:5 or WAYLAND_DISPLAY=wayland-0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(no_display_failure(c.driver, c.display, c.wayland_display), c.want) << c.name;
  }
}

}  // namespace
}  // namespace orv2::desktop::window
