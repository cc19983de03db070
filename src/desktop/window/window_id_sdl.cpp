/*
 * Formats an SDL window's X11 id as hexadecimal text through SDL_GetWindowWMInfo. It gives none
 * when SDL lacks the X11 driver or the window belongs to another subsystem.
 */
#include "desktop/window/window_id_sdl.hpp"

#include <SDL_syswm.h>

#include <cstdio>

namespace orv2::desktop::window {

std::optional<std::string> x11_window_id([[maybe_unused]] SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    char text[24];
    std::snprintf(text, sizeof text, "%#lx", static_cast<unsigned long>(info.info.x11.window));
    return std::string(text);
  }
#endif
  return std::nullopt;
}

}  // namespace orv2::desktop::window
