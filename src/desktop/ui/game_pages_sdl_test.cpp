/*
 * Tests the MODS, DEBUG and GAME pages through AppUiRig, which builds an AppCore from given
 * settings, feeds named keys one frame at a time and keeps the drawn text for searching. Tests
 * move the menu cursor to a row index, press keys, and check both the core's state and the text of
 * a later frame. Import tests run the queued dialog job bodies by hand to choose when the dialog
 * answers.
 */
#include "desktop/ui/game_pages_sdl.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/app/install_status_text.hpp"
#include "tests/support/app_ui_rig.hpp"

namespace orv2::desktop::ui {
namespace {

using app::SettingsPage;
using test::AppUiRig;

TEST(ModsPage, ChoicesCycleThroughTheirValues) {
  struct Case {
    const char* name;
    settings::Widescreen widescreen;
    settings::CameraZoom zoom;
    std::size_t row;  // 1 Widescreen, 2 Camera zoom
    const char* key;
    const char* shown;  // the row as drawn after the step
  };
  using settings::CameraZoom;
  using settings::Widescreen;
  // Each case starts from one value and presses one key on its row: both ends wrap, and Enter
  // steps forward like ArrowRight.
  const std::vector<Case> cases = {
      {"Window size, right", Widescreen::WindowSize, CameraZoom::Native, 1, "ArrowRight",
       "Widescreen  \u2039 Off \u203A"},
      {"Off, left", Widescreen::Off, CameraZoom::Native, 1, "ArrowLeft",
       "Widescreen  \u2039 Window size \u203A"},
      {"16:9, Enter", Widescreen::Wide16x9, CameraZoom::Native, 1, "Enter", "Widescreen  \u2039 21:9 \u203A"},
      {"100%, left", Widescreen::Off, CameraZoom::Native, 2, "ArrowLeft", "Camera zoom  \u2039 200% \u203A"},
      {"200%, right", Widescreen::Off, CameraZoom::Zoom200, 2, "ArrowRight",
       "Camera zoom  \u2039 100% \u203A"},
      {"125%, right", Widescreen::Off, CameraZoom::Zoom125, 2, "ArrowRight",
       "Camera zoom  \u2039 150% \u203A"},
  };
  for (const Case& c : cases) {
    settings::Settings start;
    start.widescreen = c.widescreen;
    start.camera_zoom = c.zoom;
    AppUiRig rig({}, true, start);
    rig.open_page(SettingsPage::Mods);
    rig.cursor_to(c.row);
    rig.frame({c.key});
    // The key frame applies the step; this frame draws the new value.
    rig.frame();
    EXPECT_TRUE(rig.shows(c.shown)) << c.name << "\n" << rig.drawn_text;
  }
}

TEST(ModsPage, TogglesAndCharacterFlip) {
  AppUiRig rig;
  rig.open_page(SettingsPage::Mods);
  EXPECT_TRUE(rig.shows("Motion smoothing  Off")) << rig.drawn_text;
  EXPECT_TRUE(rig.shows("Character  \u2039 Vello \u203A")) << rig.drawn_text;
  // Rows 3, 4 and 5 are Motion smoothing, Expanded levels and Character; Expanded levels reads off
  // after one Enter, so it starts on.
  rig.cursor_to(3);
  rig.frame({"Enter"});  // Motion smoothing
  rig.frame({"ArrowDown"});
  rig.frame({"Enter"});  // Expanded levels
  rig.frame({"ArrowDown"});
  rig.frame({"ArrowLeft"});  // Character: any step switches
  const settings::Settings& now = rig.core->settings();
  EXPECT_TRUE(now.motion_smoothing);
  EXPECT_FALSE(now.expanded_levels);
  EXPECT_EQ(now.character, settings::Character::Tammo);
}

TEST(DebugPage, SwitchesShareTheKeysFlags) {
  AppUiRig rig;
  rig.open_page(SettingsPage::Debug);
  // Row 1 is the Debug panel; the rows set the App's own flags, so F1 later reads the same one.
  rig.cursor_to(1);
  rig.frame({"Enter"});
  EXPECT_TRUE(rig.core->debug_open());
  rig.frame({"ArrowDown"});
  rig.frame({"Enter"});
  EXPECT_TRUE(rig.core->debug_paused());
  rig.frame();
  EXPECT_TRUE(rig.shows("Debug panel \u00B7 F1  On")) << rig.drawn_text;
  EXPECT_TRUE(rig.shows("Pause game \u00B7 F2  On")) << rig.drawn_text;
  // F1 flips the same flag back.
  rig.frame({"F1"});
  EXPECT_FALSE(rig.core->debug_open());
}

TEST(DebugPage, ResetNeedsTwoPressesWithoutLeavingThePage) {
  settings::Settings changed;
  changed.volume = 0.2f;
  // A changed volume and a recorded original install give the reset something visible to undo,
  // both in memory and in the file.
  changed.vanilla = settings::VanillaInstall{"ue-v1.0", std::string(64, 'a')};
  AppUiRig rig({}, true, changed);
  rig.open_page(SettingsPage::Debug);
  EXPECT_TRUE(rig.shows((rig.dir / "config" / "settings.json").string())) << rig.drawn_text;
  rig.cursor_to(3);
  // The first Enter only arms the reset, so the volume is still 0.2.
  rig.frame({"Enter"});
  rig.frame();
  EXPECT_TRUE(rig.shows("Press again to reset everything")) << rig.drawn_text;
  EXPECT_FLOAT_EQ(rig.core->settings().volume, 0.2f);

  // Paging away and back disarms it.
  rig.frame({"PageDown"});
  rig.frame({"PageUp"});
  EXPECT_EQ(rig.core->settings_page(), SettingsPage::Debug);
  EXPECT_TRUE(rig.shows("Reset all settings")) << rig.drawn_text;
  EXPECT_FALSE(rig.shows("Press again")) << rig.drawn_text;

  rig.cursor_to(3);
  // Two presses now reset: volume goes back to its default of 0.7, the recorded install is
  // cleared, and the file on disk equals the settings held.
  rig.frame({"Enter"});
  rig.frame({"Enter"});
  EXPECT_FALSE(rig.core->reset_armed());
  EXPECT_FLOAT_EQ(rig.core->settings().volume, 0.7f);
  EXPECT_FALSE(rig.core->settings().vanilla);
  auto saved = settings::Settings::load(rig.dir / "config" / "settings.json");
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(*saved, rig.core->settings());
}

TEST(GamePage, StatusLineNamesTheImportState) {
  const auto status = [](std::string title, std::string error, bool installed) {
    app::InstallStatus out;
    out.title = std::move(title);
    out.error = std::move(error);
    out.installed = installed;
    return out;
  };
  struct Case {
    const char* name;
    app::InstallStatus status;
    const char* want;
  };
  // Four states of install_status_text: Required when nothing is installed, empty when installed
  // with no title, the title after an import in this run, and the error in place of the title when
  // the import failed.
  const std::vector<Case> cases = {
      {"nothing installed", status("", "", false), "Required"},
      {"installed after a restart", status("", "", true), ""},
      {"imported in this run", status("ORVAN ISLE 2", "", true), "ORVAN ISLE 2"},
      {"an import failed", status("ORVAN ISLE 2", "Cannot read rom.vq", true), "Cannot read rom.vq"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::install_status_text(c.status), c.want) << c.name;
}

TEST(GamePage, WithoutAGameOnlyTheImportIsOffered) {
  // A core built with false starts on the Game page with no game, so the replacement note is
  // absent.
  AppUiRig rig({}, false);
  ASSERT_EQ(rig.core->settings_page(), SettingsPage::Game);
  rig.frame();
  EXPECT_TRUE(rig.shows("Import ROM\u2026")) << rig.drawn_text;
  EXPECT_TRUE(rig.shows("Required")) << rig.drawn_text;
  EXPECT_TRUE(rig.shows("Import the original ROM before adding Vivid.")) << rig.drawn_text;
  EXPECT_FALSE(rig.shows("ROM replacement applies")) << rig.drawn_text;
  rig.cursor_to(2);  // tabs, Import ROM…, Add Vivid ROM / IPS…
  rig.frame({"Enter"});
  // The Vivid request is refused without an original: no import kind is set and no job is queued.
  EXPECT_EQ(rig.core->import_kind(), app::ImportKind::None);
  EXPECT_FALSE(rig.core->job_running());
  EXPECT_TRUE(rig.job_bodies.empty());
}

TEST(GamePage, ARunningJobRefusesAnotherImportAndCanBeCancelled) {
  // The default rig has a game and an available Vivid base, so both notes show.
  AppUiRig rig;
  rig.open_page(SettingsPage::Game);
  EXPECT_TRUE(rig.shows("ORV2Vivid v1.8.1: a patched ROM or IPS patch.")) << rig.drawn_text;
  EXPECT_TRUE(rig.shows("ROM replacement applies the next time you launch the game.")) << rig.drawn_text;
  EXPECT_FALSE(rig.shows("Cancel import")) << rig.drawn_text;
  rig.cursor_to(1);
  // The dialog's job is only queued in job_bodies; the test runs it later.
  rig.frame({"Enter"});  // Import ROM…
  ASSERT_TRUE(rig.core->job_running());
  EXPECT_EQ(rig.core->import_kind(), app::ImportKind::OriginalRom);
  rig.frame();
  EXPECT_TRUE(rig.shows("Cancel import")) << rig.drawn_text;
  // Both import rows are refused while the dialog's job runs.
  rig.frame({"Enter"});
  rig.frame({"ArrowDown"});
  rig.frame({"Enter"});
  EXPECT_EQ(rig.job_bodies.size(), 1u);
  EXPECT_EQ(rig.core->import_kind(), app::ImportKind::OriginalRom);

  // Cancel import is the row after the Vivid row.
  rig.frame({"ArrowDown"});
  rig.frame({"Enter"});  // Cancel import
  rig.frame();
  EXPECT_TRUE(rig.shows("Cancelling import\u2026")) << rig.drawn_text;
  // The dialog's answer comes after the cancel and is dropped.
  rig.job_bodies.front()();
  // After the late answer, the job ends, no browser opens, and the cancel is reported.
  rig.frame();
  rig.frame();
  EXPECT_FALSE(rig.core->job_running());
  EXPECT_EQ(rig.core->file_picker(), nullptr);
  EXPECT_TRUE(rig.shows("ROM import cancelled.")) << rig.drawn_text;
}

TEST(GamePage, NoFileFromTheDialogOpensTheBrowserWhichEscapeCloses) {
  AppUiRig rig({}, false);
  rig.frame();
  rig.cursor_to(1);
  rig.frame({"Enter"});
  ASSERT_EQ(rig.job_bodies.size(), 1u);
  // Running the job answers the dialog with no file, so the App opens its in-app browser in
  // OriginalRom mode with an explaining message.
  rig.job_bodies.front()();
  rig.frame();
  ASSERT_NE(rig.core->file_picker(), nullptr);
  EXPECT_EQ(rig.core->file_picker()->mode(), app::FilePickerMode::OriginalRom);
  rig.frame();
  EXPECT_TRUE(rig.shows("No file selected in the system dialog. Choose a file in the browser or cancel."))
      << rig.drawn_text;
  EXPECT_FALSE(rig.core->menu().enabled) << "the page's rows wait while the browser is open";
  ASSERT_NE(ImGui::FindWindowByName("##file-picker"), nullptr);
  EXPECT_TRUE(ImGui::FindWindowByName("##file-picker")->Active);

  // Escape goes to the browser alone: the picker is gone while the settings panel stays on screen.
  rig.frame({"Escape"});
  EXPECT_EQ(rig.core->file_picker(), nullptr);
  EXPECT_EQ(rig.core->menu_screen(), app::MenuScreen::SettingsPanel) << "Escape closed only the browser";
  // One more frame shows the popup inactive and the cancel message, and the page's rows take input
  // again.
  rig.frame();
  EXPECT_FALSE(ImGui::FindWindowByName("##file-picker")->Active);
  EXPECT_TRUE(rig.shows("ROM import cancelled.")) << rig.drawn_text;
  EXPECT_TRUE(rig.core->menu().enabled);
}

TEST(GamePage, RecordedInstallationsChangeTheRows) {
  settings::Settings recorded;
  // A recorded original and a Vivid installation switch the rows to Replace and add the Vivid Mode
  // toggle, which starts Off.
  recorded.vanilla = settings::VanillaInstall{"ue-v1.0", std::string(64, 'a')};
  recorded.vivid_installation = vivid::CacheKey::make(std::string(64, '0'));
  AppUiRig rig({}, true, recorded);
  rig.open_page(SettingsPage::Game);
  EXPECT_TRUE(rig.shows("Replace ROM\u2026")) << rig.drawn_text;
  EXPECT_TRUE(rig.shows("Vivid Mode  Off")) << rig.drawn_text;
  EXPECT_TRUE(rig.shows("Replace Vivid ROM / IPS\u2026")) << rig.drawn_text;
  // The start's check of the colour edition runs in the background meanwhile.
  EXPECT_TRUE(rig.shows("Checking installed Vivid graphics\u2026")) << rig.drawn_text;
  // Row 2 is Vivid Mode, between the two Replace rows; Enter turns it on in both the settings and
  // the install status.
  rig.cursor_to(2);
  rig.frame({"Enter"});
  EXPECT_TRUE(rig.core->settings().vivid_mode);
  EXPECT_TRUE(rig.core->install_status().vivid_on);
}

}  // namespace
}  // namespace orv2::desktop::ui
