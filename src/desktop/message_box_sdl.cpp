#include <string>

#include <SDL.h>

#include "desktop/message_box.hpp"

namespace orv2::desktop {

void show_error_message_box(std::string_view title, std::string_view text) {
  // Without a display there is nobody to show a box to; SDL would otherwise fall back to helper
  // programs that print their own complaints over the error line that follows.
  const bool was_up = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!was_up && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  const std::string title_text(title);
  const std::string body(text);
  // A failure here is not worth reporting over the failure being shown.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title_text.c_str(), body.c_str(), nullptr);
  if (!was_up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace orv2::desktop
