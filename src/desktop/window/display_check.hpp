#pragma once

// Whether the window would be seen at all. Where no display answers, SDL's video falls back to a
// driver that draws into memory ("offscreen"): the window opens, nobody sees it and the program
// would run on unseen until killed. A start that cannot show its window fails instead; a
// validation run, which only needs its pictures, may go on without one.

#include <optional>
#include <string>
#include <string_view>

namespace orv2::desktop::window {

// Whether SDL's video driver `driver` shows windows on a screen.
bool driver_shows_windows(std::string_view driver);

// The start failure when `driver` shows no windows, naming what is missing: the display variables
// `display` (DISPLAY) and `wayland_display` (WAYLAND_DISPLAY), empty when unset. None when the
// window can be seen.
std::optional<std::string> no_display_failure(std::string_view driver, std::string_view display,
                                              std::string_view wayland_display);

}  // namespace orv2::desktop::window
