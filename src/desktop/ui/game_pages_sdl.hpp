#pragma once

// The settings panel's MODS, GAME and DEBUG pages: the view and level options, importing the
// original game and adding the colour edition, and the debug switches with the two-step reset.

#include "desktop/ui/menu_screens_sdl.hpp"

namespace orv2::desktop::ui {

void mods_page_ui(UiFrame& frame);
void game_page_ui(UiFrame& frame);
void debug_page_ui(UiFrame& frame);

}  // namespace orv2::desktop::ui
