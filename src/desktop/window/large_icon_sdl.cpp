#include "desktop/window/large_icon_sdl.hpp"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <SDL_syswm.h>
#endif

namespace orv2::desktop::window {

void set_large_icon_from_resource([[maybe_unused]] SDL_Window* window) {
#if defined(_WIN32)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WINDOWS) return;
  const int side = GetSystemMetrics(SM_CXICON);
  // The icon belongs to the window for the rest of the process, so it is never destroyed.
  HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, LR_DEFAULTCOLOR);
  if (icon == nullptr) return;
  SendMessageW(info.info.win.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
#endif
}

}  // namespace orv2::desktop::window
