#pragma once

// The names the bindings give keyboard keys ("ArrowRight", "Z", "Enter", "F4", "Plus"...), for
// SDL's physical keys.

#include <array>
#include <optional>
#include <string_view>

#include <SDL.h>

namespace orv2::desktop::window {

// The key's name; none for keys the program has no name for and for the modifiers, which the
// frame reads from the modifier state instead.
std::optional<std::string_view> key_name(SDL_Scancode scancode);

// The names of a window's key events. Shift with = is the main keyboard's "Plus"; a key's repeats
// and its release keep the name its press used, whatever the modifiers did in between, so that
// letting Shift go before = still releases "Plus".
class KeyEventNames {
 public:
  // The name of a press (`down`), repeat or release of the physical key; none for keys without one.
  std::optional<std::string_view> name(SDL_Scancode scancode, bool down, bool shift);

 private:
  std::array<std::string_view, SDL_NUM_SCANCODES> held_{};  // the press's name of each key held, empty when up
};

}  // namespace orv2::desktop::window
