#include "desktop/ui/game_pages_sdl.hpp"

#include <string>

#include "desktop/app/file_picker.hpp"
#include "desktop/app/install_status_text.hpp"
#include "desktop/settings/setting_steps.hpp"
#include "desktop/ui/menu_rows_sdl.hpp"

namespace orv2::desktop::ui {
namespace {

using settings::Settings;

// A toggle row flipped by an activation.
void toggle_row(menu::Menu& menu, std::string_view label, bool& on) {
  if (menu_value_row(menu, label, RowValue::toggle(on))) on = !on;
}

}  // namespace

void mods_page_ui(UiFrame& frame) {
  menu::Menu& menu = frame.app.menu();
  Settings& settings = frame.app.settings();

  section_heading("VIEW");
  if (const int step =
          menu_step_row(menu, "Widescreen", std::string(settings::widescreen_label(settings.widescreen)));
      step != 0) {
    settings.widescreen = settings::stepped_widescreen(settings.widescreen, step);
  }
  if (const int step =
          menu_step_row(menu, "Camera zoom", std::string(settings::camera_zoom_label(settings.camera_zoom)));
      step != 0) {
    settings.camera_zoom = settings::stepped_camera_zoom(settings.camera_zoom, step);
  }
  toggle_row(menu, "Motion smoothing", settings.motion_smoothing);
  weak_text(
      "A larger view also spawns enemies and items earlier, so play differs from the original while it is "
      "on. Menus "
      "and cutscenes keep their original size. Motion smoothing draws levels between frames on displays "
      "faster than "
      "60 Hz, one frame behind.");

  section_heading("LEVELS");
  toggle_row(menu, "Expanded levels", settings.expanded_levels);
  weak_text(
      "Plays levels whose sections the original joined with pipe jumps as one connected map. Off restores "
      "the "
      "original layouts. Takes effect when a level starts.");

  section_heading("ORV2Vivid");
  const bool vello = settings.character == settings::Character::Vello;
  if (menu_step_row(menu, "Character", vello ? "Vello" : "Tammo") != 0) {
    settings.character = vello ? settings::Character::Tammo : settings::Character::Vello;
  }
}

void game_page_ui(UiFrame& frame) {
  app::AppCore& app = frame.app;
  const app::InstallStatus& status = app.install_status();
  section_heading("ORIGINAL GAME");
  const bool recorded = app.settings().vanilla.has_value() || status.installed;
  menu_value_row(app.menu(), recorded ? "Replace ROM\u2026" : "Import ROM\u2026", RowValue::none());
  if (!status.error.empty()) {
    error_text(status.error);
  } else {
    weak_text(app::install_status_text(status));
  }
  weak_text("Use the original Orvan Isle 2 UE v1.0 ROM (.vq or .vqc).");
}

void debug_page_ui(UiFrame& frame) {
  app::AppCore& app = frame.app;
  menu::Menu& menu = app.menu();

  section_heading("TOOLS");
  if (menu_value_row(menu, "Debug panel \u00B7 F1", RowValue::toggle(app.debug_open()))) {
    app.set_debug_open(!app.debug_open());
  }
  if (menu_value_row(menu, "Pause game \u00B7 F2", RowValue::toggle(app.debug_paused()))) {
    app.set_debug_paused(!app.debug_paused());
  }
  weak_text(
      "F3 steps one tick while paused. The panel warps between zones and levels, edits progress, coins and "
      "power-ups.");

  section_heading("SETTINGS FILE");
  const bool armed = app.reset_armed();
  if (menu_value_row(menu, armed ? "Press again to reset everything" : "Reset all settings",
                     RowValue::none())) {
    if (armed) {
      app.reset_settings();
      app.set_reset_armed(false);
    } else {
      app.set_reset_armed(true);
    }
  }
  weak_text(app::path_display_text(app.cli().config));
}

}  // namespace orv2::desktop::ui
