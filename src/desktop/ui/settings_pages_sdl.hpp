#pragma once

// The settings panel's DISPLAY, AUDIO and CONTROLS pages, and the filter preview on DISPLAY.

#include <string_view>

#include "desktop/ui/menu_screens_sdl.hpp"

namespace orv2::desktop::ui {

void display_page_ui(UiFrame& frame);
void audio_page_ui(UiFrame& frame);
void controls_page_ui(UiFrame& frame);

// The preview box (the picture at twice the console's size) with its caption below.
void draw_filter_preview(app::FilterPreview& preview, app::GuiTextures& textures, const settings::Filter& filter,
                         std::string_view caption);

// What a binding row shows: "press a button…" while it waits, else its buttons or "unbound".
std::string binding_row_text(const input::Bindings& bindings, input::InputAction action, bool capturing);

}  // namespace orv2::desktop::ui
