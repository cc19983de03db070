/*
 * Draws the MODS, GAME and DEBUG settings pages as rows on the App's menu::Menu. Step rows report
 * a direction that the setting_steps helpers turn into the next value, and toggle rows flip a bool
 * in the settings. The other rows ask AppCore to act, and the pages read its state back on each
 * frame.
 */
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
  // The drawn value is read before the flip, so the changed state shows from the next frame.
  if (menu_value_row(menu, label, RowValue::toggle(on))) on = !on;
}

}  // namespace

void mods_page_ui(UiFrame& frame) {
  menu::Menu& menu = frame.app.menu();
  Settings& settings = frame.app.settings();

  section_heading("VIEW");
  // A nonzero step is a direction, and the values wrap: right from Window size gives Off, left
  // from Off gives Window size.
  if (const int step =
          menu_step_row(menu, "Widescreen", std::string(settings::widescreen_label(settings.widescreen)));
      step != 0) {
    settings.widescreen = settings::stepped_widescreen(settings.widescreen, step);
  }
  if (const int step =
          menu_step_row(menu, "Camera zoom", std::string(settings::camera_zoom_label(settings.camera_zoom)));
      step != 0) {
    // Wraps the same way: left from 100% gives 200%.
    settings.camera_zoom = settings::stepped_camera_zoom(settings.camera_zoom, step);
  }
  toggle_row(menu, "Motion smoothing", settings.motion_smoothing);
  weak_text(
      "A larger view also spawns enemies and items earlier, so play differs from the original while it is on. "
      "Menus and cutscenes keep their original size. Motion smoothing draws levels between frames on displays "
      "faster than 60 Hz, one frame behind.");

  section_heading("LEVELS");
  toggle_row(menu, "Expanded levels", settings.expanded_levels);
  weak_text(
      "Plays levels whose sections the original joined with pipe jumps as one connected map. Off restores the "
      "original layouts. Takes effect when a level starts.");

  section_heading("ORV2Vivid");
  // With two characters, any step, left or right, swaps Vello and Tammo.
  const bool vello = settings.character == settings::Character::Vello;
  if (menu_step_row(menu, "Character", vello ? "Vello" : "Tammo") != 0) {
    settings.character = vello ? settings::Character::Tammo : settings::Character::Vello;
  }
}

void game_page_ui(UiFrame& frame) {
  app::AppCore& app = frame.app;
  menu::Menu& menu = app.menu();
  const app::InstallStatus& status = app.install_status();
  const Settings& settings = app.settings();

  section_heading("ORIGINAL GAME");
  // The App refuses the dialog while an import or a job runs.
  const bool recorded = settings.vanilla.has_value() || status.installed;
  if (menu_value_row(menu, recorded ? "Replace ROM\u2026" : "Import ROM\u2026", RowValue::none())) {
    app.start_file_dialog(app::ImportKind::OriginalRom);
  }
  // An import error takes the place of the status text.
  if (!status.error.empty()) {
    error_text(status.error);
  } else {
    weak_text(app::install_status_text(status));
  }
  weak_text("Use the original Orvan Isle 2 UE v1.0 ROM (.vq or .vqc).");

  section_heading("ORV2Vivid \u00B7 OPTIONAL");
  const bool installed = settings.vivid_installation.has_value();
  // Vivid Mode is offered only once a Vivid installation is recorded; it flips through the App, as
  // settings is read-only here.
  if (installed && menu_value_row(menu, "Vivid Mode", RowValue::toggle(settings.vivid_mode)))
    app.toggle_vivid_mode();
  if (menu_value_row(menu, installed ? "Replace Vivid ROM / IPS\u2026" : "Add Vivid ROM / IPS\u2026",
                     RowValue::none())) {
    app.start_file_dialog(app::ImportKind::Vivid);
  }
  weak_text(app.vivid_base_available() ? "ORV2Vivid v1.8.1: a patched ROM or IPS patch."
                                       : "Import the original ROM before adding Vivid.");
  if (app.game() != nullptr) weak_text("ROM replacement applies the next time you launch the game.");
  // The cancel row appears only while a job runs.
  if (app.job_running() && menu_value_row(menu, "Cancel import", RowValue::none())) app.cancel_import();
  if (!app.status_line().empty()) weak_text(app.status_line());
  // The Vivid error is skipped when the status line already holds the same words, so it is not
  // shown twice.
  if (!status.vivid_error.empty() && status.vivid_error != app.status_line()) error_text(status.vivid_error);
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
  // The reset takes two activations: the first arms it and relabels the row, and the second resets
  // and disarms. The armed flag lives in the App.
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
