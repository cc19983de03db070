// The settings panel's shell: paging, the tab strip, one scroll area per page, "Back" and the
// footer; and the pause menu's variant of the same popup.

#include <algorithm>
#include <array>
#include <string>

#include "desktop/ui/game_pages_sdl.hpp"
#include "desktop/ui/menu_rows_sdl.hpp"
#include "desktop/ui/menu_screens_sdl.hpp"
#include "desktop/ui/settings_pages_sdl.hpp"

namespace orv2::desktop::ui {
namespace {

// The vertical item spacing is pushed for the whole settings variant, and the page-area height
// calculation counts it as well.
constexpr float kItemSpacing = 6.0f;
constexpr float kBackRowReserve = 34.0f;  // below the page area: the Back row

}  // namespace

// When settings is false, this draws the pause menu variant and returns before PushStyleVar, so no
// PopStyleVar is owed.
void settings_panel_ui(UiFrame& frame, bool settings) {
  app::AppCore& app = frame.app;
  if (!settings) {
    // The popup scrolls once it reaches its highest (see show_menu_popups).
    pause_menu_ui(frame);
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    weak_text("Esc / Start: resume");
    return;
  }

  // Keyboard or shoulder-button paging comes first. Its result also resets the scroll position
  // below.
  bool page_changed = app.page_settings();
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, kItemSpacing));

  std::array<std::string_view, app::kSettingsPageCount> captions{};
  for (std::size_t i = 0; i < captions.size(); ++i) captions[i] = settings_page_caption(static_cast<app::SettingsPage>(i));
  std::size_t page = static_cast<std::size_t>(app.settings_page());
  // menu_choice_row changes page in place when a tab is chosen. Changing tab also disarms any
  // pending reset.
  if (menu_choice_row(app.menu(), captions, page)) {
    app.set_settings_page(static_cast<app::SettingsPage>(page));
    app.set_reset_armed(false);
    page_changed = true;
  }
  ImGui::Dummy(ImVec2(0.0f, 4.0f));

  const float footer = ImGui::GetTextLineHeight();
  // The page area leaves room for two spacings, the footer line and the Back row. For example, 400
  // available with a 16-pixel line gives 400 - (12 + 16 + 34) = 338. A short window gives 0 rather
  // than a negative height.
  const float height = std::max(ImGui::GetContentRegionAvail().y - (2.0f * kItemSpacing + footer + kBackRowReserve), 0.0f);
  // Each page gets its own child id, and therefore its own scroll position.
  const std::string area_id = "page-" + std::to_string(static_cast<int>(app.settings_page()));
  ImGui::BeginChild(area_id.c_str(), ImVec2(0.0f, height), false);
  if (page_changed) ImGui::SetScrollY(0.0f);
  settings_pages_ui(frame);
  ImGui::EndChild();

  // Back is ignored while a key is being captured, so the capture is not left half-finished.
  if (menu_value_row(app.menu(), "Back", RowValue::none()) && !app.key_capture()) app.close_settings_panel();
  weak_text("Esc: back \u00B7 PgUp/PgDn or LB/RB: page");
  ImGui::PopStyleVar();
}

void settings_pages_ui(UiFrame& frame) {
  app::AppCore& app = frame.app;
  switch (app.settings_page()) {
    case app::SettingsPage::Display:
      display_page_ui(frame);
      break;
    case app::SettingsPage::Audio:
      audio_page_ui(frame);
      break;
    case app::SettingsPage::Controls:
      controls_page_ui(frame);
      break;
    case app::SettingsPage::Mods:
      mods_page_ui(frame);
      break;
    case app::SettingsPage::Game:
      game_page_ui(frame);
      break;
    case app::SettingsPage::Debug:
      debug_page_ui(frame);
      break;
  }
  // The app's error line is shown under whichever page was drawn.
  if (app.error_line()) error_text(*app.error_line());
}

}  // namespace orv2::desktop::ui
