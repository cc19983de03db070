#pragma once

// The names the bindings give keyboard keys ("ArrowRight", "Z", "Enter", "F4", "Plus"...), for
// SDL's physical keys.

#include <optional>
#include <string_view>

#include <SDL.h>

namespace orv2::desktop::window {

// The key's name; none for keys the program has no name for and for the modifiers, which the
// frame reads from the modifier state instead.
std::optional<std::string_view> key_name(SDL_Scancode scancode);

}  // namespace orv2::desktop::window
