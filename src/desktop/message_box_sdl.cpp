#include <cstdlib>
#include <string>

#include <SDL.h>

#include "desktop/message_box.hpp"

namespace orv2::desktop {
namespace {

// Without a display server there is no box to show. SDL would still try its helper programs,
// whose complaints about the missing display would land on our standard error before the
// failure's own line.
bool has_display() {
#if defined(_WIN32) || defined(__APPLE__)
  return true;
#else
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
#endif
}

}  // namespace

void show_error_message_box(std::string_view title, std::string_view text) {
  if (!has_display()) return;
  const std::string title_text(title);
  const std::string body(text);
  // Works without SDL_Init; a failure is not worth reporting over the failure shown.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title_text.c_str(), body.c_str(), nullptr);
}

}  // namespace orv2::desktop
