/*
 * Draws the desktop's menus with Dear ImGui and turns their clicks into AppCore calls. show_menus
 * draws the title menu over the live title screen, then the popup of the open menu screen.
 * show_toolbar hosts toolbar_ui in a full-width window along the top, and toolbar_measures works
 * out the same widths from a font alone so they are known before the first frame. Screens change
 * through open_menu_screen, and set_settings_return is called first so that the settings panel
 * knows which screen to go back to. The order in which rows are drawn gives each row its cursor
 * index.
 */
#include "desktop/ui/menu_screens_sdl.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string>

#include "desktop/ui/menu_rows_sdl.hpp"
#include "runtime/session/session.hpp"

namespace orv2::desktop::ui {
namespace {

using app::MenuScreen;
using app::SettingsPage;

// The toolbar casts each index of this array to a SettingsPage, and settings_page_caption casts a
// page to an index, so the order must follow the SettingsPage enumerators.
constexpr std::array<std::string_view, app::kSettingsPageCount> kPageCaptions = {"DISPLAY", "AUDIO", "CONTROLS",
                                                                                  "MODS",    "GAME",  "DEBUG"};

// These widths have the same values as kButtonRowWidth and kRowWidth, so each popup is as wide as
// the rows it holds.
constexpr float kPauseWidth = 260.0f;
constexpr float kSettingsWidth = 440.0f;

// The GUI toolkit's names of the windows without a title.
const char* const kTitleMenuWindow = "##title-menu";
// The tests look this window up by its name, so renaming it means changing them too.
const char* const kToolbarWindow = "##toolbar";

// The toolbar's items, left to right: its name, the menu button, then a button per settings page.
const char* const kToolbarName = "ORV2";
// toolbar_measures and the tests' toolbar_button_centre measure this same caption, middle dot
// included.
const char* const kToolbarMenuCaption = "Menu \u00B7 Esc";

// A framed button's width around `caption`.
float toolbar_button_width(const char* caption) {
  // This is the width ImGui::Button gives itself when no size is passed. WrapRow needs it before
  // the button is drawn so that it can decide whether to wrap.
  return ImGui::CalcTextSize(caption).x + ImGui::GetStyle().FramePadding.x * 2.0f;
}

// The current screen is read before open_menu_screen changes it, so Back from the panel returns to
// where the page button was pressed: Closed from the game, or PauseMenu from the pause menu.
void go_to_page(app::AppCore& app, SettingsPage page) {
  app.set_settings_return(app.menu_screen());
  app.set_settings_page(page);
  app.open_menu_screen(MenuScreen::SettingsPanel);
}

// This relies on the order of SessionMode. Modes before AttractDemo, such as Title, offer no "Quit
// to title", which leaves the pause menu one row shorter there.
bool quit_to_title_offered(const app::AppCore& app) {
  const app::GameHost* game = app.game();
  return game != nullptr && game->session().mode() >= session::SessionMode::AttractDemo;
}

}  // namespace

void show_menus(UiFrame& frame, const std::optional<ImRect>& title_strip) {
  const app::AppCore& app = frame.app;
  // The title menu goes with the live title screen: while the game view is live, and behind a
  // menu screen only until a live view has been drawn once.
  const bool title = app.game() != nullptr && app.game()->session().mode() == session::SessionMode::Title;
  if (title && title_strip && (app.menu_screen() == MenuScreen::Closed || !app.live_view_rendered())) {
    show_title_menu(frame, *title_strip);
  }
  // The popups do not depend on the session mode or on a game being loaded. Without a game, the
  // pause menu still appears and offers the retry row.
  show_menu_popups(frame);
}

std::string_view settings_page_caption(SettingsPage page) { return kPageCaptions[static_cast<std::size_t>(page)]; }

float show_toolbar(UiFrame& frame) {
  // Returning 0 lets the caller reserve no room for the toolbar while it is hidden or while no
  // game is loaded.
  if (!frame.app.settings().show_toolbar || frame.app.game() == nullptr) return 0.0f;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->WorkPos);
  // A height of 0 together with AlwaysAutoResize lets the height follow the content, so wrapped
  // lines make the toolbar taller. The width stays the work area's width.
  ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::Begin(kToolbarWindow, nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoNav |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  toolbar_ui(frame);
  // The height is read while the window is still current, before End.
  const float height = ImGui::GetWindowHeight();
  ImGui::End();
  ImGui::PopStyleVar();
  return height;
}

app::ToolbarMeasures toolbar_measures(const ImFont& font) {
  const ImGuiStyle& style = ImGui::GetStyle();
  // Outside a frame the toolkit has no font size to measure with: the font measures itself, and
  // its widths are rounded up to whole points as the toolkit's own text sizes are.
  const auto text_width = [&font](std::string_view text) {
    // floor(x + 0.95) rounds up unless the fraction is below 0.05. For example, 41.2 becomes 42
    // and 41.03 becomes 41.
    return std::floor(font.CalcTextSizeA(font.FontSize, FLT_MAX, -1.0f, text.data(), text.data() + text.size()).x +
                      0.95f);
  };
  const auto button_width = [&](std::string_view caption) { return text_width(caption) + style.FramePadding.x * 2.0f; };
  app::ToolbarMeasures measures;
  // The widths are pushed in the toolbar's own order (name, menu button, each page), which is the
  // order toolbar_ui passes them to WrapRow.
  measures.item_widths.push_back(text_width(kToolbarName));
  measures.item_widths.push_back(button_width(kToolbarMenuCaption));
  for (const std::string_view caption : kPageCaptions) measures.item_widths.push_back(button_width(caption));
  measures.item_spacing = style.ItemSpacing.x;
  measures.line_spacing = style.ItemSpacing.y;
  // This is a framed button's height: the font size plus the vertical frame padding above and
  // below.
  measures.line_height = font.FontSize + style.FramePadding.y * 2.0f;
  measures.padding_x = style.WindowPadding.x;
  measures.padding_y = style.WindowPadding.y;
  return measures;
}

void toolbar_ui(UiFrame& frame) {
  app::AppCore& app = frame.app;
  WrapRow wrap(ImGui::GetStyle().ItemSpacing.x);
  wrap.next(ImGui::CalcTextSize(kToolbarName).x);
  ImGui::AlignTextToFramePadding();
  strong_text(kToolbarName);
  const char* menu_caption = kToolbarMenuCaption;
  wrap.next(toolbar_button_width(menu_caption));
  if (ImGui::Button(menu_caption)) {
    // Only a press from the game view pauses. Coming from the settings panel, the pause state set
    // when the panel opened is kept.
    if (app.menu_screen() == MenuScreen::Closed) app.set_paused(true);
    app.open_menu_screen(MenuScreen::PauseMenu);
  }
  // This return comes before PushStyleColor, so no pop is owed on this path. Inside the panel the
  // toolbar shows only its name and the menu button.
  if (app.menu_screen() == MenuScreen::SettingsPanel) return;
  // The page buttons show no frame until hovered or pressed.
  ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(0, 0, 0, 0));
  for (std::size_t i = 0; i < kPageCaptions.size(); ++i) {
    // The string_view is copied because ImGui::Button takes a null-terminated string, and a
    // string_view does not promise one.
    const std::string caption(kPageCaptions[i]);
    wrap.next(toolbar_button_width(caption.c_str()));
    if (ImGui::Button(caption.c_str())) go_to_page(app, static_cast<SettingsPage>(i));
  }
  ImGui::PopStyleColor();
}

void show_title_menu(UiFrame& frame, const ImRect& strip) {
  const ImVec2 centre((strip.Min.x + strip.Max.x) * 0.5f, (strip.Min.y + strip.Max.y) * 0.5f);
  // The pivot (0.5, 0.5) puts the window's centre on the strip's centre, whatever the window's
  // size.
  ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  // A little room so that the cursor row's outline is not clipped.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(2.0f, 2.0f));
  ImGui::Begin(kTitleMenuWindow, nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_AlwaysAutoResize |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoFocusOnAppearing);
  // Window padding is read at Begin, so it can be popped straight away. It must not leak into the
  // rows' own style.
  ImGui::PopStyleVar();
  // Kept inside the strip where it fits.
  const ImVec2 size = ImGui::GetWindowSize();
  // std::clamp needs its low bound at or below its high bound. strip.Max.x - size.x >= strip.Min.x
  // holds exactly when the window fits, so a window larger than the strip is left centred and
  // overhangs it.
  if (size.x <= strip.GetWidth() && size.y <= strip.GetHeight()) {
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 clamped(std::clamp(pos.x, strip.Min.x, strip.Max.x - size.x),
                         std::clamp(pos.y, strip.Min.y, strip.Max.y - size.y));
    if (clamped.x != pos.x || clamped.y != pos.y) ImGui::SetWindowPos(clamped);
  }
  title_menu_ui(frame);
  ImGui::End();
}

void title_menu_ui(UiFrame& frame) {
  app::AppCore& app = frame.app;
  // Three style vars and four colours are pushed here and popped by count at the end. Adding a
  // push means raising the matching pop count.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f, 8.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12.0f, 8.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
  ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, IM_COL32(255, 255, 255, 60));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, IM_COL32(255, 255, 255, 100));
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
  menu::Menu& menu = app.menu();
  switch (app.menu_screen()) {
    case MenuScreen::Closed:
      if (menu_item(menu, "Play")) app.request_start();
      ImGui::SameLine();
      if (menu_item(menu, "Settings")) {
        // The return is Closed, so Back from the panel lands on the title menu again without a
        // pause menu in between.
        app.set_settings_return(MenuScreen::Closed);
        app.open_menu_screen(MenuScreen::SettingsPanel);
      }
      ImGui::SameLine();
      if (menu_item(menu, "Quit")) frame.requests.close = true;
      break;
    case MenuScreen::SettingsPanel:
      // Behind the settings panel the labels are shown but not connected.
      for (const char* label : {"Play", "Settings", "Quit"}) {
        // Every label but the first ("Play") goes on the same line, matching the layout of the
        // live rows. Plain buttons are not counted as rows by the Menu.
        if (label[0] != 'P') ImGui::SameLine();
        ImGui::Button(label, ImVec2(0.0f, 36.0f));
      }
      break;
    case MenuScreen::PauseMenu:
      title_menu_paused_rows(frame);
      break;
  }
  ImGui::PopStyleColor(4);
  ImGui::PopStyleVar(3);
}

void title_menu_paused_rows(UiFrame& frame) {
  app::AppCore& app = frame.app;
  menu::Menu& menu = app.menu();
  const app::InstallStatus& install = app.install_status();
  if (menu_item(menu, "Play")) {
    // Play resets to the title only when the game is installed, no install is running and a game
    // is loaded. Otherwise it opens the Game settings page, which returns to this pause menu.
    if (install.installed && !install.busy && app.game() != nullptr) {
      app.game()->session().reset_to_title();
      app.set_paused(false);
      app.open_menu_screen(MenuScreen::Closed);
    } else {
      app.set_settings_return(MenuScreen::PauseMenu);
      app.set_settings_page(SettingsPage::Game);
      app.open_menu_screen(MenuScreen::SettingsPanel);
    }
  }
  ImGui::SameLine();
  if (menu_item(menu, "Settings")) {
    app.set_settings_return(MenuScreen::PauseMenu);
    app.open_menu_screen(MenuScreen::SettingsPanel);
  }
  ImGui::SameLine();
  // Quit is drawn in any case, but while an install is busy pressing it does not close the window.
  if (menu_item(menu, "Quit") && !install.busy) frame.requests.close = true;
  if (app.error_line()) error_text(*app.error_line());
}

void show_menu_popups(UiFrame& frame) {
  app::AppCore& app = frame.app;
  // This is handled before the Closed check, so focus is also released on frames when no popup is
  // open.
  if (app.take_focus_release()) {
    ImGui::ClearActiveID();
    ImGui::FocusWindow(nullptr);
  }
  const MenuScreen screen = app.menu_screen();
  if (screen == MenuScreen::Closed) return;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const ImVec2 centre(viewport->WorkPos.x + viewport->WorkSize.x * 0.5f,
                      viewport->WorkPos.y + viewport->WorkSize.y * 0.5f);
  ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoNav;
  if (screen == MenuScreen::SettingsPanel) {
    // The panel's height is clamped. For example, a 720-point work area gives 648, which is capped
    // to 600, and a 200-point work area gives 128, which is raised to 160.
    const float height = std::clamp(viewport->WorkSize.y - 72.0f, 160.0f, 600.0f);
    ImGui::SetNextWindowSize(ImVec2(kSettingsWidth, height));
    // The text after "###" is the window's ID, so the shown title does not decide which window
    // this is.
    ImGui::Begin("Settings###settings-popup", nullptr, flags | ImGuiWindowFlags_NoScrollbar);
    settings_panel_ui(frame, true);
  } else {
    // The rows scroll once the window would be taller than the screen less 100 points.
    const float max_height = std::max(viewport->WorkSize.y - 100.0f, 160.0f);
    // The minimum width of 260 keeps the pause buttons' width. The maximum height is what makes
    // the rows scroll.
    ImGui::SetNextWindowSizeConstraints(ImVec2(kPauseWidth, 0.0f), ImVec2(FLT_MAX, max_height));
    ImGui::Begin("Menu###pause-menu", nullptr, flags | ImGuiWindowFlags_AlwaysAutoResize);
    settings_panel_ui(frame, false);
  }
  ImGui::End();
}

void pause_menu_ui(UiFrame& frame) {
  app::AppCore& app = frame.app;
  menu::Menu& menu = app.menu();
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 4.0f));
  // This zero-height dummy holds the content at least 260 points wide, even when every row is
  // narrower.
  ImGui::Dummy(ImVec2(kPauseWidth, 0.0f));
  if (app.game() != nullptr) {
    if (menu_button(menu, "Resume")) {
      app.set_paused(false);
      app.open_menu_screen(MenuScreen::Closed);
    }
  } else if (menu_button(menu, "Retry loading game")) {
    app.load_game();
    // Only a successful load closes the menu. On failure the menu stays open, along with the error
    // line that load_game leaves.
    if (app.game() != nullptr) {
      app.set_paused(false);
      app.open_menu_screen(MenuScreen::Closed);
    }
  }
  if (menu_button(menu, "Settings")) {
    app.set_settings_return(MenuScreen::PauseMenu);
    app.open_menu_screen(MenuScreen::SettingsPanel);
  }
  // && skips drawing the row when it is not offered, so the Menu counts one row fewer and the
  // later rows move up one index.
  if (quit_to_title_offered(app) && menu_button(menu, "Quit to title")) {
    app.game()->session().reset_to_title();
    app.set_paused(false);
    app.open_menu_screen(MenuScreen::Closed);
  }
  if (menu_button(menu, "Quit")) frame.requests.close = true;
  if (app.error_line()) {
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    error_text(*app.error_line());
  }
  // This row comes after Quit, so Quit keeps its index and the reset becomes the last row.
  if (!app.settings_writable() && menu_button(menu, "Reset unreadable settings")) app.reset_settings();
  ImGui::PopStyleVar();
}

}  // namespace orv2::desktop::ui
