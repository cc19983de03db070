#include <string>

#include <SDL.h>

#include "desktop/message_box.hpp"

namespace orv2::desktop {

void show_error_message_box(std::string_view title, std::string_view text) {
  const std::string title_text(title);
  const std::string body(text);
  // Works without SDL_Init; a failure (no display) is not worth reporting over the failure shown.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title_text.c_str(), body.c_str(), nullptr);
}

}  // namespace orv2::desktop
