#include <string>

#include <SDL.h>

#include "desktop/message_box.hpp"

namespace orv2::desktop {

namespace {

// On X11 and Wayland desktops a box needs a display to connect to. Without one, SDL would fall
// back to helper programs that print their own complaints over the error line that follows.
bool display_available() {
#if defined(_WIN32) || defined(__APPLE__)
  return true;
#else
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
#endif
}

}  // namespace

void show_error_message_box(std::string_view title, std::string_view text) {
  if (!display_available()) return;
  const std::string title_text(title);
  const std::string body(text);
  // A failure here is not worth reporting over the failure being shown.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title_text.c_str(), body.c_str(), nullptr);
}

}  // namespace orv2::desktop
