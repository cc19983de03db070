#pragma once

// The window's id on the X display, for a script that drives the window: it names the window
// itself, so the script never has to find it among the display's windows by its title.

#include <SDL.h>

#include <optional>
#include <string>

namespace orv2::desktop::window {

// The X window id in hexadecimal ("0x2a00007"), or none on any other video driver.
std::optional<std::string> x11_window_id(SDL_Window* window);

}  // namespace orv2::desktop::window
