/*
 * Checks no_display_failure against a table of video drivers and environments. Each case gives the
 * driver SDL picked, the SDL_VIDEODRIVER, DISPLAY and WAYLAND_DISPLAY texts, and the message
 * expected, or none when the window can be seen. The cases cover drivers with a screen, unseen
 * drivers with nothing set, displays that were named but did not answer, and unseen drivers that
 * the user asked for explicitly.
 */
#include "desktop/window/display_check.hpp"

#include <gtest/gtest.h>

namespace orv2::desktop::window {
namespace {

TEST(DisplayCheck, AWindowNobodyCanSeeNamesTheMissingDisplayOrTheDriverAskedFor) {
  const std::string none = "No display found: DISPLAY and WAYLAND_DISPLAY are not set";
  const auto gone = [](const std::string& named) { return "No display could be opened at " + named; };
  const auto asked = [](const std::string& driver) {
    return "The video driver " + driver + ", chosen by SDL_VIDEODRIVER, shows no window";
  };
  // name is only printed when a case fails, and want is nullopt for every driver that shows
  // windows.
  struct Case {
    const char* name;
    const char* driver;
    VideoEnvironment environment;  // SDL_VIDEODRIVER, DISPLAY, WAYLAND_DISPLAY
    std::optional<std::string> want;
  };
  // A requested driver wins over a missing display. "offscreen asked for" with DISPLAY=:0 gives
  // asked("offscreen"). "a name that only starts alike" shows that the list is matched by whole
  // names, since "off" does not match "offscreen".
  const Case cases[] = {
      {"X11", "x11", {"", ":0", ""}, std::nullopt},
      {"Wayland", "wayland", {"", "", "wayland-0"}, std::nullopt},
      {"Windows", "windows", {"", "", ""}, std::nullopt},
      {"X11 asked for", "x11", {"x11", ":0", ""}, std::nullopt},
      {"nothing set, offscreen", "offscreen", {"", "", ""}, none},
      {"nothing set, dummy", "dummy", {"", "", ""}, none},
      {"nothing set, evdev", "evdev", {"", "", ""}, none},
      {"no driver", "", {"", "", ""}, none},
      {"X server gone", "offscreen", {"", ":99", ""}, gone("DISPLAY=:99")},
      {"Wayland unreachable", "offscreen", {"", "", "wayland-1"}, gone("WAYLAND_DISPLAY=wayland-1")},
      {"both gone", "offscreen", {"", ":5", "wayland-0"}, gone("DISPLAY=:5 or WAYLAND_DISPLAY=wayland-0")},
      // The display is there: the driver the user asked for is what shows nothing.
      {"offscreen asked for", "offscreen", {"offscreen", ":0", ""}, asked("offscreen")},
      {"dummy asked for", "dummy", {"dummy", ":0", "wayland-0"}, asked("dummy")},
      {"in capitals, first of a list", "offscreen", {"OffScreen,x11", ":0", ""}, asked("offscreen")},
      {"asked for last of a list", "dummy", {"wayland,dummy", "", ""}, asked("dummy")},
      {"asked for without a display", "offscreen", {"offscreen", "", ""}, asked("offscreen")},
      // SDL fell back past the drivers asked for.
      {"another driver asked for", "offscreen", {"x11", ":7", ""}, gone("DISPLAY=:7")},
      {"a name that only starts alike", "offscreen", {"off", "", ""}, none},
  };
  // Every case runs even after a failure, and each failure is labelled with its case name.
  for (const Case& c : cases) EXPECT_EQ(no_display_failure(c.driver, c.environment), c.want) << c.name;
}

}  // namespace
}  // namespace orv2::desktop::window
