#pragma once

// The gamepad library over SDL's game controllers, with hot-plug: the window hands every SDL
// event to `handle`, which opens pads as they arrive and keeps their button and stick events.

#include <memory>
#include <string>

#include <SDL.h>

#include "desktop/gamepad/controllers.hpp"

namespace orv2::desktop::gamepad {

class SdlPadLibrary;

// Controllers over SDL; the library's error when its game-controller part cannot start.
struct SdlControllers {
  Controllers controllers;
  SdlPadLibrary* library = nullptr;  // owned by `controllers`; none when it failed to open
};
SdlControllers open_sdl_controllers();

// Takes the controller events of the frame's SDL event stream.
void handle_sdl_pad_event(SdlPadLibrary* library, const SDL_Event& event);

}  // namespace orv2::desktop::gamepad
