#pragma once

// The window's large icon from the executable's icon resource, on Windows, where the taskbar and
// the task switcher ask for more pixels than the window's 32 x 32 picture has.

#include <SDL.h>

namespace orv2::desktop::window {

// Loads icon resource 1 of the executable at the system's large-icon size and sets it as the
// window's large icon. Nothing elsewhere, and nothing when it cannot be loaded: the window keeps
// its 32 x 32 picture.
void set_large_icon_from_resource(SDL_Window* window);

}  // namespace orv2::desktop::window
