#pragma once

// The desktop's menus in Dear ImGui: the toolbar across the top, the title menu over the title
// screen, and the pause menu and settings panel in their popup windows. The window shell calls
// these between the App's `begin_frame` (which took the menu input) and `end_frame`.

#include <optional>

#include <imgui.h>
#include <imgui_internal.h>

#include "desktop/app/app_core.hpp"
#include "desktop/app/gui_textures.hpp"
#include "desktop/gamepad/controllers.hpp"

namespace orv2::desktop::ui {

// What the menus of one frame work with.
struct UiFrame {
  app::AppCore& app;
  app::FrameRequests& requests;               // closing the window, fullscreen, window size
  gamepad::Controllers* controllers = nullptr;  // none without a gamepad library
  app::GuiTextures* textures = nullptr;         // none: the filter preview is not drawn
};

// The menus over the game view: the title menu in `title_strip` (the band below the title
// picture, absent when no picture is drawn) and the open menu screen's popup.
void show_menus(UiFrame& frame, const std::optional<ImRect>& title_strip);

// The toolbar panel, while the settings show it and a game is loaded; its height in points (0
// when not shown).
float show_toolbar(UiFrame& frame);
void toolbar_ui(UiFrame& frame);
// The toolbar's items and spacing in the current style, measured with `font` (the GUI's default
// font, whose glyphs must be built); callable before the first frame.
app::ToolbarMeasures toolbar_measures(const ImFont& font);

// The title menu centred in `strip` (from the title picture's bottom edge to the bottom of the
// central area), in a layer of its own.
void show_title_menu(UiFrame& frame, const ImRect& strip);
void title_menu_ui(UiFrame& frame);
void title_menu_paused_rows(UiFrame& frame);

// The popup of the open menu screen (pause menu or settings panel), if any.
void show_menu_popups(UiFrame& frame);
void pause_menu_ui(UiFrame& frame);
// The popup's content: the settings panel (true) or the pause menu (false).
void settings_panel_ui(UiFrame& frame, bool settings);
// The rows of the current settings page.
void settings_pages_ui(UiFrame& frame);

// The page captions in tab order.
std::string_view settings_page_caption(app::SettingsPage page);

}  // namespace orv2::desktop::ui
