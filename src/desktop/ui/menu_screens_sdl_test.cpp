/*
 * Drives AppUiRig frame by frame with keys, pad buttons or pointer positions, then checks
 * AppCore's state and the FrameRequests each frame returns. The tests cover the title menu, the
 * pause menu's rows, the toolbar, paging between settings pages, value and level rows, key
 * capture, the device row, saving on Back, and the two click areas of a step row. Most tests run
 * one frame before their input so the menus have been drawn and their rows counted. Cursor indices
 * count rows in drawing order, starting with the page tabs on settings pages.
 */
#include "desktop/ui/menu_screens_sdl.hpp"

#include <gtest/gtest.h>

#include "desktop/ui/menu_rows_sdl.hpp"
#include "desktop/ui/settings_pages_sdl.hpp"
#include "tests/support/app_ui_rig.hpp"

namespace orv2::desktop::ui {
namespace {

using app::MenuScreen;
using app::SettingsPage;
using input::PadButton;
using session::SessionMode;
using test::AppUiRig;

TEST(TitleMenu, EnterPressesStartForThePlayer) {
  AppUiRig rig;
  rig.frame();
  rig.frame({"Enter"});
  EXPECT_TRUE(rig.core->start_requested());
  // Leaving the title takes the session some frames. This loop allows up to 150 frames and then
  // checks that the start request was cleared.
  for (int i = 0; i < 150 && rig.mode() != SessionMode::FileSelect; ++i) rig.frame();
  EXPECT_EQ(rig.mode(), SessionMode::FileSelect);
  EXPECT_FALSE(rig.core->start_requested());
}

TEST(TitleMenu, RightAndPadStartOpenSettingsWhichCloseBackToTheTitle) {
  AppUiRig rig;
  rig.frame();
  // The first frame counts the title menu's three rows: Play, Settings and Quit.
  EXPECT_EQ(rig.core->menu().rows, 3u);
  rig.frame({"ArrowRight"});
  EXPECT_EQ(rig.core->menu().cursor, 1u);
  // The pad's Start button presses the row under the cursor, here Settings.
  rig.frame({}, {PadButton::Start});
  ASSERT_EQ(rig.core->menu_screen(), MenuScreen::SettingsPanel);
  EXPECT_EQ(rig.core->settings_return(), MenuScreen::Closed);
  EXPECT_TRUE(rig.core->paused());
  rig.frame({"Escape"});
  EXPECT_EQ(rig.core->menu_screen(), MenuScreen::Closed);
  EXPECT_FALSE(rig.core->paused());
  EXPECT_EQ(rig.mode(), SessionMode::Title);
  // The title menu takes its input again; "Quit" (the third button) closes the window.
  rig.frame();
  // One ArrowLeft lands on Quit, the third row, so the cursor is back on the first row and wraps
  // left to the last.
  rig.frame({"ArrowLeft"});
  EXPECT_TRUE(rig.frame({"Enter"}).close);
}

TEST(PauseMenu, RowsFollowTheGameAndTheSettingsFile) {
  struct Case {
    const char* name;
    bool with_game;
    bool play;  // start on the overworld (else the title)
    bool unreadable_settings;
    std::size_t rows;
    // quit_row is the cursor index of Quit. It stays 2 in the unreadable-settings case because the
    // reset row comes after Quit.
    std::size_t quit_row;  // the row that closes the window
  };
  const std::vector<Case> cases = {
      {"title: Resume, Settings, Quit", true, false, false, 3, 2},
      {"overworld: Resume, Settings, Quit to title, Quit", true, true, false, 4, 3},
      {"no game: Retry loading game, Settings, Quit", false, false, false, 3, 2},
      {"unreadable settings: the reset follows", true, false, true, 4, 2},
  };
  for (const Case& c : cases) {
    cli::CliOptions options;
    options.play = c.play;
    std::optional<std::string> load_error;
    if (c.unreadable_settings) load_error = "settings.json: expected a value";
    AppUiRig rig(options, c.with_game, {}, load_error);
    if (c.with_game) rig.frame({"Escape"});
    // With no game the rig starts on the settings panel, so the pause menu is opened directly
    // instead of through Escape.
    if (!c.with_game) rig.core->open_menu_screen(MenuScreen::PauseMenu);
    // This extra frame draws the pause menu and counts its rows before they are checked.
    rig.frame();
    EXPECT_EQ(rig.core->menu_screen(), MenuScreen::PauseMenu) << c.name;
    EXPECT_EQ(rig.core->menu().rows, c.rows) << c.name;
    rig.cursor_to(c.quit_row);
    EXPECT_TRUE(rig.frame({"Enter"}).close) << c.name;
  }
}

TEST(PauseMenu, FirstRowResumesAndQuitToTitleLeavesPlay) {
  cli::CliOptions options;
  options.play = true;
  AppUiRig rig(options);
  rig.frame();
  rig.frame({"Escape"});
  // Enter on the first row, Resume, closes the menu and unpauses.
  rig.frame({"Enter"});
  EXPECT_EQ(rig.core->menu_screen(), MenuScreen::Closed);
  EXPECT_FALSE(rig.core->paused());

  rig.frame({"Escape"});
  rig.frame();
  // Row 2 on the overworld is "Quit to title". Space presses it just as Enter does.
  rig.cursor_to(2);
  rig.frame({"Space"});
  EXPECT_EQ(rig.core->menu_screen(), MenuScreen::Closed);
  EXPECT_EQ(rig.mode(), SessionMode::Title);
}

TEST(PauseMenu, RetryWithoutGameDataKeepsTheMenuAndItsError) {
  AppUiRig rig({}, false);
  // A rig without game data opens on the Game settings page.
  EXPECT_EQ(rig.core->menu_screen(), MenuScreen::SettingsPanel);
  EXPECT_EQ(rig.core->settings_page(), SettingsPage::Game);
  rig.frame({"Escape"});  // the panel goes back to the pause menu
  ASSERT_EQ(rig.core->menu_screen(), MenuScreen::PauseMenu);
  rig.frame({"Enter"});
  EXPECT_EQ(rig.core->menu_screen(), MenuScreen::PauseMenu);
  ASSERT_TRUE(rig.core->error_line());
  EXPECT_TRUE(rig.core->error_line()->starts_with("Game data could not be loaded: ")) << *rig.core->error_line();
  // With the game data in place the same row loads it and closes the menu.
  test::session_kit().write_to(rig.dir / "kit");
  rig.frame({"Enter"});
  EXPECT_NE(rig.core->game(), nullptr);
  EXPECT_EQ(rig.core->menu_screen(), MenuScreen::Closed);
}

TEST(PauseMenu, ResetUnreadableSettingsWritesTheDefaults) {
  settings::Settings changed;
  changed.volume = 0.2f;
  AppUiRig rig({}, true, changed, "settings.json: expected a value");
  rig.frame({"Escape"});
  rig.frame();
  // Row 3 is the reset row: Resume, Settings, Quit, then the reset, since the title offers no
  // "Quit to title".
  rig.cursor_to(3);
  rig.frame({"Enter"});
  EXPECT_TRUE(rig.core->settings_writable());
  EXPECT_FALSE(rig.core->error_line());
  // A default volume of 0.7 shows that the changed 0.2 was replaced by the defaults.
  EXPECT_FLOAT_EQ(rig.core->settings().volume, 0.7f);
  // The window's size is kept (the rig's window is 800 x 720).
  EXPECT_EQ(rig.core->settings().window_size, (std::array<float, 2>{800.0f, 720.0f}));
  EXPECT_EQ(rig.core->menu_screen(), MenuScreen::PauseMenu);
  // The file read back must equal the settings in memory, so the defaults were written out.
  auto saved = settings::Settings::load(rig.dir / "config" / "settings.json");
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(*saved, rig.core->settings());
}

TEST(Toolbar, PageButtonsAreLeftOutInsideThePanel) {
  AppUiRig rig;
  rig.frame();
  // ContentSize reflects the previous frame, so each layout is given two frames before it is
  // measured.
  rig.frame();
  const ImGuiWindow* toolbar = ImGui::FindWindowByName("##toolbar");
  ASSERT_NE(toolbar, nullptr);
  const float with_pages = toolbar->ContentSize.x;
  rig.core->set_settings_return(MenuScreen::Closed);
  rig.core->open_menu_screen(MenuScreen::SettingsPanel);
  rig.frame();
  rig.frame();
  // Without the page buttons, the content narrows by more than the captions' bare text, because
  // each button also adds frame padding and one item spacing.
  EXPECT_LT(toolbar->ContentSize.x + ImGui::CalcTextSize("DISPLAY AUDIO CONTROLS MODS GAME DEBUG").x, with_pages);
}

// The centre of toolbar button `index` (0 "Menu · Esc", then the pages), laid out as the toolbar
// lays it out: the window's padding, "ORV2", then framed buttons, one item spacing apart.
ImVec2 toolbar_button_centre(std::size_t index) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const auto width = [&](const char* caption) { return ImGui::CalcTextSize(caption).x + style.FramePadding.x * 2.0f; };
  // This assumes the toolbar fits on one line. The x value starts past the window padding, the
  // "ORV2" name and one item spacing.
  float x = style.WindowPadding.x + ImGui::CalcTextSize("ORV2").x + style.ItemSpacing.x;
  std::vector<std::string> captions = {"Menu \u00B7 Esc"};
  for (std::size_t i = 0; i < app::kSettingsPageCount; ++i) {
    captions.emplace_back(settings_page_caption(static_cast<SettingsPage>(i)));
  }
  // For index 2, x moves past "Menu · Esc" and "DISPLAY", each with one spacing after it, and the
  // result is the centre of "AUDIO".
  for (std::size_t i = 0; i < index; ++i) x += width(captions[i].c_str()) + style.ItemSpacing.x;
  return ImVec2(x + width(captions[index].c_str()) * 0.5f, style.WindowPadding.y + ImGui::GetFrameHeight() * 0.5f);
}

void click(AppUiRig& rig, ImVec2 at) {
  // The frames hover, press, then release over the same point. A button reports its click on the
  // release.
  for (const bool down : {false, true, false}) {
    rig.gui.pointer(at, down);
    rig.frame();
  }
  // The pointer is moved off the window so that later frames hover nothing.
  rig.gui.pointer(ImVec2(-1.0f, -1.0f), false);
}

TEST(Toolbar, PageButtonsOpenTheirPageAndMenuSwitchesToThePauseMenu) {
  AppUiRig rig;
  rig.frame();
  // The 1 skips the menu button, which comes before the page buttons.
  click(rig, toolbar_button_centre(1 + static_cast<std::size_t>(SettingsPage::Controls)));
  ASSERT_EQ(rig.core->menu_screen(), MenuScreen::SettingsPanel);
  EXPECT_EQ(rig.core->settings_page(), SettingsPage::Controls);
  EXPECT_EQ(rig.core->settings_return(), MenuScreen::Closed);
  EXPECT_TRUE(rig.core->paused());
  // The menu button switches straight from the panel to the pause menu and keeps the game paused.
  click(rig, toolbar_button_centre(0));
  EXPECT_EQ(rig.core->menu_screen(), MenuScreen::PauseMenu);
  EXPECT_TRUE(rig.core->paused());
}

TEST(SettingsPanel, PagingWrapsAndBothKeysCancelOut) {
  struct Case {
    const char* name;
    SettingsPage from;
    std::vector<std::string> keys;
    std::vector<PadButton> pads;
    SettingsPage want;
  };
  const std::vector<Case> cases = {
      {"PageUp on DISPLAY", SettingsPage::Display, {"PageUp"}, {}, SettingsPage::Debug},
      {"PageDown on DEBUG", SettingsPage::Debug, {"PageDown"}, {}, SettingsPage::Display},
      {"RightShoulder on AUDIO", SettingsPage::Audio, {}, {PadButton::RightShoulder}, SettingsPage::Controls},
      {"both in one frame", SettingsPage::Audio, {"PageUp", "PageDown"}, {}, SettingsPage::Audio},
      {"LeftShoulder with PageDown", SettingsPage::Audio, {"PageDown"}, {PadButton::LeftShoulder}, SettingsPage::Audio},
  };
  for (const Case& c : cases) {
    AppUiRig rig;
    rig.open_page(c.from);
    // The cursor is moved and reset is armed before paging, so a page change can be seen resetting
    // both.
    rig.cursor_to(2);
    rig.core->set_reset_armed(true);
    // Keys are set directly on the input, so several buttons are pressed in a single frame.
    for (const std::string& key : c.keys) rig.core->input().set(input::Button::key_named(key), true);
    for (const PadButton pad : c.pads) rig.core->input().set(input::Button::pad_button(pad), true);
    rig.frame();
    EXPECT_EQ(rig.core->settings_page(), c.want) << c.name;
    // Even when the two directions cancel out, both keys are taken out of the pressed set.
    EXPECT_TRUE(rig.core->input().pressed().empty()) << c.name << ": the paging keys are consumed";
    if (c.want != c.from) {
      EXPECT_EQ(rig.core->menu().cursor, 0u) << c.name;
      EXPECT_FALSE(rig.core->reset_armed()) << c.name;
    }
  }
}

TEST(SettingsPanel, WindowScaleWrapsAndAsksForItsWindowSizeUnlessMaximized) {
  settings::Settings start;
  start.zoom = settings::Zoom::integer(8);
  AppUiRig rig({}, true, start);
  rig.open_page(SettingsPage::Display);
  // Row 2 is Window scale, counting the tabs as row 0 and "Fit to window" as row 1.
  rig.cursor_to(2);  // tabs, Fit to window, Window scale
  const app::FrameRequests right = rig.frame({"ArrowRight"});
  // Stepping right from zoom 8 wraps to 1.
  EXPECT_EQ(rig.core->settings().zoom, settings::Zoom::integer(1));
  ASSERT_TRUE(right.window_size);
  // The 160 x 144 view once, plus the toolbar, is below the smallest window.
  EXPECT_EQ(*right.window_size, (std::pair<float, float>{480.0f, 400.0f}));
  const app::FrameRequests left = rig.frame({"ArrowLeft"});
  EXPECT_EQ(rig.core->settings().zoom, settings::Zoom::integer(8));
  ASSERT_TRUE(left.window_size);
  // The width 1280 is 8 × 160, and the height is 48 points above 8 × 144 = 1152.
  EXPECT_EQ(*left.window_size, (std::pair<float, float>{1280.0f, 1200.0f}));
  // A maximised window keeps the size the window manager gives it: the row steps the zoom only.
  rig.maximized = true;
  const app::FrameRequests maximized = rig.frame({"ArrowLeft"});
  EXPECT_EQ(rig.core->settings().zoom, settings::Zoom::integer(7));
  EXPECT_FALSE(maximized.window_size);
  // "Fit to window" from an integer zoom goes back to fitting.
  rig.frame({"ArrowUp"});
  rig.frame({"Enter"});
  EXPECT_EQ(rig.core->settings().zoom.kind, settings::Zoom::Kind::Auto);
}

TEST(SettingsPanel, PaletteFilterWrapsAndThePreviewFollowsIt) {
  settings::Settings start;
  start.filter = settings::Filter{settings::FilterKind::Amber, 0};
  AppUiRig rig({}, true, start);
  rig.open_page(SettingsPage::Display);
  ASSERT_NE(rig.core->filter_preview(), nullptr);
  // Opening the Display page makes the first preview texture for the Amber filter.
  EXPECT_EQ(rig.textures.made, 1u);
  rig.cursor_to(5);  // tabs, Fit, Integer scaling, Fullscreen, Status bar, Palette filter
  rig.frame({"ArrowRight"});
  EXPECT_EQ(rig.core->settings().filter.kind, settings::FilterKind::Gray);
  rig.frame({"ArrowLeft"});
  EXPECT_EQ(rig.core->settings().filter.kind, settings::FilterKind::Amber);
  rig.frame();
  // One new texture per filter shown; none for a frame that kept the filter.
  EXPECT_EQ(rig.textures.made, 3u);
  EXPECT_EQ(rig.textures.released, 2u);
}

TEST(SettingsPanel, LevelsAndDeadZoneStopAtTheirEnds) {
  struct Case {
    const char* name;
    SettingsPage page;
    std::size_t row;
    float start;
    const char* key;
    float want;
  };
  const std::vector<Case> cases = {
      {"Volume 100%, Enter", SettingsPage::Audio, 1, 1.0f, "Enter", 1.0f},
      {"Volume 100%, left", SettingsPage::Audio, 1, 1.0f, "ArrowLeft", 0.9f},
      {"Volume 0%, left", SettingsPage::Audio, 1, 0.0f, "ArrowLeft", 0.0f},
      {"Music 50%, right", SettingsPage::Audio, 2, 0.5f, "ArrowRight", 0.6f},
      {"dead zone 80%, right", SettingsPage::Controls, 2, 0.8f, "ArrowRight", 0.8f},
      {"dead zone 10%, left", SettingsPage::Controls, 2, 0.1f, "ArrowLeft", 0.1f},
      {"dead zone 30%, Enter", SettingsPage::Controls, 2, 0.3f, "Enter", 0.35f},
  };
  for (const Case& c : cases) {
    settings::Settings start;
    start.volume = c.start;
    start.music_volume = c.start;
    // All three fields take the start value, so one table serves every row on both pages.
    start.dead_zone = c.start;
    AppUiRig rig({}, true, start);
    rig.open_page(c.page);
    rig.cursor_to(c.row);
    rig.frame({c.key});
    const settings::Settings& now = rig.core->settings();
    // The field is picked by page and row: dead zone on Controls, volume on Audio row 1, music on
    // Audio row 2.
    const float got = c.page == SettingsPage::Controls ? now.dead_zone : c.row == 1 ? now.volume : now.music_volume;
    EXPECT_FLOAT_EQ(got, c.want) << c.name;
  }
}

TEST(SettingsPanel, BindingCaptureTakesTheNextKeyOrKeepsWaitingWithTheReason) {
  AppUiRig rig;
  rig.open_page(SettingsPage::Controls);
  // The binding rows follow the tabs, the device row and the dead-zone row, which is three rows
  // before the first action.
  const std::size_t jump_row = 3 + static_cast<std::size_t>(input::InputAction::Jump);
  rig.cursor_to(jump_row);
  rig.frame({"Enter"});
  ASSERT_EQ(rig.core->key_capture(), input::InputAction::Jump);
  // F11 is the desktop's own: refused, the capture waits on, the window stays as it is.
  const app::FrameRequests refused = rig.frame({"F11"});
  EXPECT_FALSE(rig.core->menu().enabled) << "the rows are dimmed while a key is awaited";
  EXPECT_FALSE(refused.fullscreen);
  EXPECT_EQ(rig.core->key_capture(), input::InputAction::Jump);
  EXPECT_EQ(binding_row_text(rig.core->settings().bindings, input::InputAction::Jump, true),
            "press a button\u2026");
  ASSERT_TRUE(rig.core->error_line());
  EXPECT_EQ(*rig.core->error_line(), "F11 is reserved for the desktop menu");
  // Paging waits too, leaving the key pressed.
  rig.core->input().set(input::Button::key_named("PageDown"), true);
  // page_settings refuses to page while a key is being captured, and the key stays pressed.
  EXPECT_FALSE(rig.core->page_settings());
  EXPECT_TRUE(rig.core->input().pressed().contains(input::Button::key_named("PageDown")));
  rig.core->input().set(input::Button::key_named("PageDown"), false);
  // PageDown is released before the next frame, so that K is the key the capture takes.
  rig.core->input().block_held();
  // The next key is bound and ends the capture.
  rig.frame({"K"});
  EXPECT_FALSE(rig.core->key_capture());
  EXPECT_FALSE(rig.core->error_line());
  // The text lists the pad's binding and then the key's, joined by " / ".
  EXPECT_EQ(binding_row_text(rig.core->settings().bindings, input::InputAction::Jump, false), "Pad South / K");
  // Escape ends a capture without a change and leaves the panel open.
  rig.frame({"Enter"});
  ASSERT_TRUE(rig.core->key_capture());
  rig.frame({"Escape"});
  EXPECT_FALSE(rig.core->key_capture());
  EXPECT_EQ(rig.core->menu_screen(), MenuScreen::SettingsPanel);
}

// Two connected pads, nothing pressed.
class TwoPads final : public gamepad::PadLibrary {
 public:
  std::vector<gamepad::PadEvent> drain_events() override { return {}; }
  std::vector<gamepad::PadInfo> connected() const override {
    gamepad::PadInfo first{1, {}, "First pad"};
    gamepad::PadInfo second{2, {}, "Second pad"};
    second.guid[0] = 0xAB;
    return {first, second};
  }
  bool button_down(gamepad::PadHandle, PadButton) const override { return false; }
  float stick(gamepad::PadHandle, gamepad::StickAxis) const override { return 0.0f; }
};

TEST(SettingsPanel, DeviceRowChoosesTheNextPad) {
  AppUiRig rig;
  rig.controllers = gamepad::Controllers(std::make_unique<TwoPads>());
  // Polling once lets Controllers pick an active pad before the row is pressed.
  rig.controllers.poll(rig.core->input(), std::nullopt, 0.3f);
  const std::string first = rig.controllers.active_name();
  rig.open_page(SettingsPage::Controls);
  rig.cursor_to(1);
  rig.frame({"Enter"});
  EXPECT_NE(rig.controllers.active_name(), first);
  ASSERT_TRUE(rig.core->settings().preferred_controller);
  // The saved preference begins with the second pad's first guid byte in lowercase hex, so the row
  // chose the second pad.
  EXPECT_TRUE(rig.core->settings().preferred_controller->starts_with("ab")) << *rig.core->settings().preferred_controller;
}

TEST(SettingsPanel, BackSavesAndReturnsWhereThePanelWasOpened) {
  AppUiRig rig;
  rig.open_page(SettingsPage::Audio);
  rig.cursor_to(4);  // Mute
  rig.frame({"Enter"});
  EXPECT_TRUE(rig.core->settings().muted);
  rig.frame({"ArrowDown"});
  // Back is the row just below Mute. It saves and returns to the screen where the panel was
  // opened, which here is Closed.
  rig.frame({"Enter"});  // Back
  EXPECT_EQ(rig.core->menu_screen(), MenuScreen::Closed);
  EXPECT_FALSE(rig.core->paused());
  auto saved = settings::Settings::load(rig.dir / "config" / "settings.json");
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_TRUE(saved->muted);
  // The page is kept for the next opening.
  EXPECT_EQ(rig.core->settings_page(), SettingsPage::Audio);
}

// A step row alone in a window at a known place, clicked at `at`.
int click_step_row(ImVec2 at) {
  test::HeadlessGui gui;
  // Each call gets a fresh GUI and Menu, so no hover or press carries over from an earlier call.
  menu::Menu menu;
  int step = 0;
  for (const bool down : {false, true, false}) {
    gui.pointer(at, down);
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(600.0f, 200.0f));
    ImGui::Begin("rows", nullptr, ImGuiWindowFlags_NoDecoration);
    // The row count is reset every frame because the Menu counts the rows as they are drawn.
    menu.count = 0;
    step = menu_step_row(menu, "Window scale", "3\u00D7");
    ImGui::End();
    ImGui::Render();
  }
  return step;
}

TEST(MenuRows, ClickOnTheLeftArrowStepsBackAndElsewhereForward) {
  // The row lies at the window's padding, 440 wide and 34 high.
  test::HeadlessGui sizes;
  const ImVec2 padding = ImGui::GetStyle().WindowPadding;
  const ImRect row(padding, ImVec2(padding.x + kRowWidth, padding.y + kRowHeight));
  // value_box_rect measures text, and ImGui allows that only inside a frame.
  ImGui::NewFrame();
  const auto [left, right] = value_box_rect(row, "3\u00D7");
  ImGui::EndFrame();
  // The right arrow's point sits 18 points in from the row's right edge.
  EXPECT_FLOAT_EQ(right.x, row.Max.x - 18.0f);
  EXPECT_EQ(click_step_row(left), -1);
  // A point 10 across and 10 down from the left arrow's point still counts as a click on it.
  EXPECT_EQ(click_step_row(ImVec2(left.x + 10.0f, left.y + 10.0f)), -1);
  // Twenty points to the right of the left arrow, and anywhere else on the row, the click steps
  // forward.
  EXPECT_EQ(click_step_row(ImVec2(left.x + 20.0f, left.y)), 1);
  EXPECT_EQ(click_step_row(ImVec2(row.Min.x + 20.0f, left.y)), 1);
}

}  // namespace
}  // namespace orv2::desktop::ui
