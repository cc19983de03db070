/*
 * Drives AppCore's import of the original game and of the colour edition through ImportRig, end to
 * end. It covers the system dialog and the browser it falls back to, cancelling, the installer's
 * import and restore, the settings save, and what the next start finds. Each test builds a fresh
 * rig and starts an import with pick_through_dialog or start_file_dialog. run_jobs then runs the
 * queued job bodies and frame takes their messages, so a job's outcome is visible only after both
 * calls. Most tests use the rig's fake installer, which records imports, restores and removed
 * backups; one test turns it off to check a real installation on disk.
 */
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/app/app_core.hpp"
#include "desktop/install/rom_file.hpp"
#include "platform/digest.hpp"
#include "tests/support/import_rig.hpp"

namespace orv2::desktop::app {
namespace {

namespace fs = std::filesystem;

using test::ImportRig;

// The digest of this image is what a successful import records, so the expected VanillaInstall
// values are computed from it.
const test::SyntheticCartridge& cartridge() { return test::import_cartridge(); }

// A colour-edition key of a base folder that no installation has.
vivid::CacheKey stale_key() {
  return vivid::CacheKey::make(std::string(64, '0'), test::import_colour_image().sha256);
}

// A load_error starts the App as if its settings file could not be read. The reset test and the
// failed-save test depend on this.
ImportRig::Options with_settings(settings::Settings settings, std::optional<std::string> load_error = std::nullopt) {
  ImportRig::Options options;
  options.settings = std::move(settings);
  options.load_error = std::move(load_error);
  return options;
}

// A missing or unparsable file fails the calling test through EXPECT_TRUE. Default Settings are
// still returned, so the caller's comparisons run rather than crash.
settings::Settings saved_file(const ImportRig& rig) {
  auto saved = rig.saved_file();
  EXPECT_TRUE(saved) << saved.error();
  return saved.value_or(settings::Settings{});
}

const InstallStatus& status(const ImportRig& rig) { return rig.core->install_status(); }

// rig.bodies counts the job bodies handed to the thread starter. Still holding one after the
// second start_file_dialog shows that the refused call queued nothing.
TEST(ImportFlow, DialogRowsAreRefusedWhileSomethingIsPendingOrWithoutABaseGame) {
  ImportRig no_game(ImportRig::without_game());
  no_game.core->start_file_dialog(ImportKind::Vivid);
  EXPECT_FALSE(no_game.core->job_running()) << "no original game installed or loaded";
  EXPECT_EQ(no_game.core->import_kind(), ImportKind::None);

  ImportRig rig;
  rig.core->start_file_dialog(ImportKind::OriginalRom);
  EXPECT_TRUE(rig.core->job_running());
  EXPECT_EQ(rig.core->import_kind(), ImportKind::OriginalRom);
  rig.core->start_file_dialog(ImportKind::Vivid);
  EXPECT_EQ(rig.core->import_kind(), ImportKind::OriginalRom) << "a job is running";
  EXPECT_EQ(rig.bodies.size(), 1u);
}

TEST(ImportFlow, NoFileFromTheDialogOpensTheBrowserInTheKindsMode) {
  // Pairs each import kind with the browser mode it must open when the dialog answers no file.
  struct Case {
    ImportKind kind;
    FilePickerMode mode;
  };
  for (const Case c : {Case{ImportKind::OriginalRom, FilePickerMode::OriginalRom},
                       Case{ImportKind::Vivid, FilePickerMode::VividFile}}) {
    ImportRig rig;
    // A nullopt answer ends the dialog job with no file. That is the case in which the App opens
    // its own browser instead of importing.
    rig.pick_through_dialog(c.kind, std::nullopt);
    EXPECT_EQ(rig.core->status_line(),
              "No file selected in the system dialog. Choose a file in the browser or cancel.");
    ASSERT_NE(rig.core->file_picker(), nullptr);
    EXPECT_EQ(rig.core->file_picker()->mode(), c.mode);
    EXPECT_FALSE(rig.core->job_running());
    EXPECT_EQ(rig.core->import_kind(), c.kind) << "the kind waits for the browser's file";

    // The game does not run behind the browser, and F4 is not a shortcut there.
    const std::uint64_t ticks = rig.core->game()->session().tick_count;
    const settings::Filter filter = rig.core->settings().filter;
    rig.frame({"F4"});
    EXPECT_EQ(rig.core->game()->session().tick_count, ticks);
    EXPECT_EQ(rig.core->settings().filter, filter);
  }
}

TEST(ImportFlow, CancelTextsFollowTheKindForDialogAndBrowser) {
  struct Case {
    const char* name;
    ImportKind kind;
    bool through_browser;  // cancelled with Escape in the browser, else "Cancel import" during the dialog
    const char* text;
  };
  const Case cases[] = {
      {"dialog, original", ImportKind::OriginalRom, false, "ROM import cancelled."},
      {"dialog, colour", ImportKind::Vivid, false, "Vivid import cancelled; previous installation retained"},
      {"browser, original", ImportKind::OriginalRom, true, "ROM import cancelled."},
      {"browser, colour", ImportKind::Vivid, true, "Vivid import cancelled; previous installation retained"},
  };
  for (const Case& c : cases) {
    ImportRig rig;
    // The panel is opened first so the browser case can show that Escape closes only the browser
    // and leaves the panel open.
    rig.core->open_menu_screen(MenuScreen::SettingsPanel);
    if (c.through_browser) {
      rig.pick_through_dialog(c.kind, std::nullopt);
      ASSERT_NE(rig.core->file_picker(), nullptr) << c.name;
      rig.frame({"Escape"});
      EXPECT_EQ(rig.core->file_picker(), nullptr) << c.name;
      EXPECT_EQ(rig.core->menu_screen(), MenuScreen::SettingsPanel) << c.name << ": Escape only closed the browser";
    } else {
      // The dialog is primed with a real cartridge, so an empty imports list afterwards shows the
      // answer was discarded, not that it was missing.
      rig.dialog_answer = rig.write_cartridge();
      rig.core->start_file_dialog(c.kind);
      rig.core->cancel_import();
      // The cancelling text shows at once. The final cancel text appears only after run_jobs and
      // frame deliver the dialog's answer.
      EXPECT_EQ(rig.core->status_line(), "Cancelling import…") << c.name;
      rig.run_jobs();
      rig.frame();
      EXPECT_TRUE(rig.installer->imports.empty()) << c.name << ": the dialog's file is dropped";
    }
    EXPECT_EQ(rig.core->status_line(), c.text) << c.name;
    EXPECT_EQ(rig.core->import_kind(), ImportKind::None) << c.name;
    EXPECT_FALSE(rig.core->job_running()) << c.name;
  }
}

TEST(ImportFlow, OriginalFileIsDroppedWhileBusyAndAnUnreadableOneShowsTheSystemsText) {
  ImportRig busy;
  busy.dialog_answer = busy.write_cartridge();
  busy.core->start_file_dialog(ImportKind::OriginalRom);
  // Busy is set after the dialog has started but before its answer is taken. The answered file is
  // then dropped silently: no import, no status or error text, no vanilla record, and the kind is
  // reset.
  busy.core->install_status().busy = true;
  busy.run_jobs();
  busy.frame();
  EXPECT_TRUE(busy.installer->imports.empty());
  EXPECT_EQ(busy.core->status_line(), "");
  EXPECT_EQ(status(busy).error, "");
  EXPECT_FALSE(busy.core->settings().vanilla);
  EXPECT_EQ(busy.core->import_kind(), ImportKind::None);

  ImportRig rig;
  // This file is never written, so the App's own read fails. The error shown must be exactly
  // read_rom_file's text for this path, and the installer is never called.
  const fs::path missing = rig.dir / "picked" / "absent.vq";
  rig.pick_through_dialog(ImportKind::OriginalRom, missing);
  EXPECT_EQ(status(rig).error, install::read_rom_file(missing).error());
  EXPECT_FALSE(status(rig).error.empty());
  EXPECT_FALSE(status(rig).busy);
  EXPECT_TRUE(rig.installer->imports.empty());
  EXPECT_FALSE(fs::exists(rig.config)) << "nothing recorded";
}

TEST(ImportFlow, ImageThatIsNotTheKnownOneIsPutBackWithTheUnsupportedText) {
  ImportRig rig;
  // The fake installer takes these 16 bytes. The App then identifies them as unsupported, puts the
  // installation folder back once, and reports the size and SHA-256 of what it read.
  const fs::path file = rig.dir.write("picked/other.vq", std::vector<std::uint8_t>(16, 0x42));
  rig.pick_through_dialog(ImportKind::OriginalRom, file);
  // The fake installer accepts anything; the App's own identification catches it.
  ASSERT_EQ(rig.installer->imports.size(), 1u);
  EXPECT_EQ(rig.installer->restores, std::vector<fs::path>{rig.vanilla});
  EXPECT_EQ(status(rig).error, "Unsupported vanilla ROM (16 bytes, SHA-256 " +
                                   platform::sha256_hex(std::vector<std::uint8_t>(16, 0x42)) + ")");
  EXPECT_FALSE(status(rig).busy);
  EXPECT_FALSE(status(rig).installed);
  EXPECT_FALSE(rig.core->settings().vanilla);
}

// With a game running, a successful import records the image in memory and on disk. It keeps the
// same GameHost, the old asset folder and the open panel.
TEST(ImportFlow, ImportWithAGameKeepsItRunningFromTheOldFolder) {
  ImportRig rig;
  rig.core->open_menu_screen(MenuScreen::SettingsPanel);
  const fs::path old_assets = rig.core->cli().assets;
  const GameHost* game = rig.core->game();
  rig.pick_through_dialog(ImportKind::OriginalRom, rig.write_cartridge());

  const settings::VanillaInstall recorded{"ue-v1.0", platform::sha256_hex(cartridge().image)};
  EXPECT_EQ(rig.core->settings().vanilla, recorded);
  EXPECT_EQ(saved_file(rig).vanilla, recorded);
  EXPECT_EQ(rig.core->cli().assets, old_assets);
  EXPECT_EQ(rig.core->game(), game);
  EXPECT_EQ(rig.core->menu_screen(), MenuScreen::SettingsPanel);
  EXPECT_TRUE(status(rig).installed);
  EXPECT_FALSE(status(rig).busy);
  EXPECT_EQ(status(rig).title, "Orvan Isle 2");
  EXPECT_EQ(status(rig).error, "");
  // A single nullopt entry means remove_backup was called once, and with no backup folder.
  EXPECT_EQ(rig.installer->removed_backups, (std::vector<std::optional<fs::path>>{std::nullopt}));
  EXPECT_FALSE(rig.core->job_running()) << "no colour edition to check";
}

// Without a game, the start leaves an error line and the settings panel open. Importing then loads
// a game from the new installation at its title screen, closes the menu and clears that error. One
// frame afterwards ticks the game.
TEST(ImportFlow, ImportWithoutAGameLoadsTheNewInstallationAndClosesThePanel) {
  ImportRig rig(ImportRig::without_game());
  ASSERT_EQ(rig.core->game(), nullptr);
  ASSERT_EQ(rig.core->menu_screen(), MenuScreen::SettingsPanel);
  ASSERT_TRUE(rig.core->error_line());
  rig.pick_through_dialog(ImportKind::OriginalRom, rig.write_cartridge());

  ASSERT_NE(rig.core->game(), nullptr);
  EXPECT_EQ(rig.core->cli().assets, rig.vanilla);
  EXPECT_EQ(rig.core->game()->session().mode(), session::SessionMode::Title);
  EXPECT_EQ(rig.core->menu_screen(), MenuScreen::Closed);
  EXPECT_FALSE(rig.core->error_line()) << "the failed load of the start no longer applies";
  EXPECT_EQ(status(rig).title, "Orvan Isle 2");
  rig.frame();
  EXPECT_GT(rig.core->game()->session().tick_count, 0u) << "the game runs";
}

TEST(ImportFlow, NewBaseAssetsTurnColourModeOffAndRemoveTheStaleEntryAfterTheSave) {
  settings::Settings settings;
  settings.vivid_installation = stale_key();
  settings.vivid_mode = true;
  ImportRig rig(with_settings(settings));
  // The colour cache entry is a folder named by the key's identity below vivid_root. bundle.json
  // gives it content, so its absence later shows it was removed.
  const fs::path entry = rig.vivid_root / stale_key().identity();
  ASSERT_TRUE(test::write_bytes(entry / "bundle.json", std::vector<std::uint8_t>{'{', '}'}));
  // The check at start fails on the game's folder; Vivid Mode is switched back on by hand.
  rig.run_jobs();
  rig.frame();
  ASSERT_FALSE(rig.core->job_running());
  ASSERT_FALSE(rig.core->settings().vivid_mode);
  rig.core->toggle_vivid_mode();
  ASSERT_TRUE(rig.core->settings().vivid_mode);

  // A new base game invalidates the recorded colour edition. Its cache folder is deleted, and the
  // mode and key are cleared in memory, in the status and in the saved file. The saved file gains
  // the vanilla record in the same save.
  rig.pick_through_dialog(ImportKind::OriginalRom, rig.write_cartridge());
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_FALSE(rig.core->settings().vivid_mode);
  EXPECT_FALSE(rig.core->settings().vivid_installation);
  EXPECT_FALSE(status(rig).vivid_on);
  EXPECT_FALSE(status(rig).vivid_installed);
  const settings::Settings saved = saved_file(rig);
  EXPECT_FALSE(saved.vivid_installation);
  EXPECT_FALSE(saved.vivid_mode);
  EXPECT_TRUE(saved.vanilla);
}

TEST(ImportFlow, FailedSaveRestoresTheInstallationAndEverythingKept) {
  struct Case {
    const char* name;
    std::optional<std::string> load_error;    // the settings file was unreadable at start
    std::optional<std::string> restore_error;  // putting the old installation back fails too
    std::string want;                          // the error's text; empty: the system's save text
  };
  const Case cases[] = {
      {"unreadable at start", "Settings version 9 is unsupported", std::nullopt,
       "Settings could not be saved: Settings version 9 is unsupported"},
      {"unreadable, restore fails", "Settings version 9 is unsupported", "rename refused",
       "Settings could not be saved: Settings version 9 is unsupported rename refused"},
      {"file not writable", std::nullopt, std::nullopt, ""},
  };
  // Each case makes the save fail. Either the settings were unreadable at start, so the save
  // reports that load error, or a file blocks the config folder. The colour edition is installed
  // first, so the test can check that its mode, presentation and status come back.
  for (const Case& c : cases) {
    ImportRig rig(with_settings({}, c.load_error));
    rig.installer->restore_error = c.restore_error;
    // With leave_empty the fake installer does not fill the installation. That empty installation
    // is what makes the check after the import fail.
    rig.installer->leave_empty = true;
    if (!c.load_error) {
      // A file where the settings folder should be.
      ASSERT_TRUE(test::write_bytes(rig.dir / "config", std::vector<std::uint8_t>{1}));
    }
    rig.install_colour_edition();
    ASSERT_NE(rig.core->presentation(), nullptr) << c.name << ": " << rig.core->status_line();
    const std::shared_ptr<const vivid::Presentation> presentation = rig.core->presentation();
    const settings::Settings before = rig.core->settings();
    ASSERT_TRUE(before.vivid_mode) << c.name;
    const InstallStatus status_before = status(rig);
    const std::string status_line_before = rig.core->status_line();

    // The new folder is missing, so its fingerprint fails: Vivid Mode goes off and the failure
    // shows, until the failed save puts everything back.
    rig.pick_through_dialog(ImportKind::OriginalRom, rig.write_cartridge());
    ASSERT_TRUE(rig.core->error_line()) << c.name;
    // An empty want stands for the system's own save error, so only the settings_save_failure
    // prefix is checked. In the restore-fails case, the restore's text follows the save text after
    // a space.
    if (c.want.empty()) {
      EXPECT_TRUE(rig.core->error_line()->starts_with("Settings could not be saved: ")) << *rig.core->error_line();
    } else {
      EXPECT_EQ(*rig.core->error_line(), c.want) << c.name;
    }
    EXPECT_EQ(status(rig).error, *rig.core->error_line()) << c.name;
    // The installation is restored exactly once and no backup is removed, so the previous
    // installation stays where it was.
    EXPECT_EQ(rig.installer->restores, std::vector<fs::path>{rig.vanilla}) << c.name;
    EXPECT_TRUE(rig.installer->removed_backups.empty()) << c.name;
    EXPECT_EQ(rig.core->settings(), before) << c.name;
    EXPECT_EQ(rig.core->presentation(), presentation) << c.name;
    EXPECT_EQ(rig.core->status_line(), status_line_before) << c.name;
    EXPECT_EQ(status(rig).vivid_error, status_before.vivid_error) << c.name;
    EXPECT_TRUE(status(rig).vivid_on) << c.name;
    EXPECT_TRUE(status(rig).vivid_installed) << c.name;
    EXPECT_FALSE(status(rig).installed) << c.name;
    EXPECT_FALSE(status(rig).busy) << c.name;
    EXPECT_FALSE(fs::exists(rig.config)) << c.name << ": nothing written";
  }
}

TEST(ImportFlow, RealInstallerRecordsTheImageAndTheGameLoadsFromTheInstallation) {
  ImportRig::Options options = ImportRig::without_game();
  // With the fake installer off, the real import writes into rig.vanilla, including manifest.json.
  // The game then loads from that folder.
  options.fake_installer = false;
  ImportRig rig(std::move(options));
  rig.pick_through_dialog(ImportKind::OriginalRom, rig.write_cartridge());
  ASSERT_EQ(status(rig).error, "");
  const settings::VanillaInstall recorded{"ue-v1.0", platform::sha256_hex(cartridge().image)};
  EXPECT_EQ(rig.core->settings().vanilla, recorded);
  EXPECT_EQ(saved_file(rig).vanilla, recorded);
  EXPECT_TRUE(fs::exists(rig.vanilla / "manifest.json"));
  ASSERT_NE(rig.core->game(), nullptr) << (rig.core->error_line() ? *rig.core->error_line() : "");
  EXPECT_EQ(rig.core->cli().assets, rig.vanilla);
  EXPECT_EQ(rig.core->game()->session().mode(), session::SessionMode::Title);
  EXPECT_TRUE(status(rig).installed);

  // The next start finds the recorded installation and plays from it.
  rig.restart(saved_file(rig));
  EXPECT_TRUE(status(rig).installed);
  EXPECT_EQ(status(rig).title, "") << "the title is known only in the run that imported";
  EXPECT_EQ(rig.core->cli().assets, rig.vanilla);
  EXPECT_NE(rig.core->game(), nullptr);
  EXPECT_EQ(rig.core->menu_screen(), MenuScreen::Closed);

  // A recorded identity the installation does not match: silently the command line's folder.
  settings::Settings other = saved_file(rig);
  // A recorded digest that the folder does not match makes the check at start fail without an
  // error. The assets fall back to the kit folder, no game loads, and the settings open on the
  // GAME page.
  other.vanilla->sha256 = std::string(64, 'f');
  rig.restart(other);
  EXPECT_FALSE(status(rig).installed);
  EXPECT_EQ(rig.core->cli().assets, rig.dir / "kit");
  EXPECT_EQ(rig.core->game(), nullptr);
  EXPECT_EQ(rig.core->settings_page(), SettingsPage::Game);
}

}  // namespace
}  // namespace orv2::desktop::app

namespace orv2::desktop::app {
namespace {

TEST(ImportFlow, ResetKeepsWindowSizeAndColourKeyAndMakesAnUnreadableFileWritable) {
  settings::Settings settings;
  settings.window_size = {1000.0f, 600.0f};
  settings.vivid_installation = stale_key();
  settings.vanilla = settings::VanillaInstall{"ue-v1.0", std::string(64, 'a')};
  settings.filter = settings::Filter{settings::FilterKind::Amber, 0};
  settings.volume = 0.2f;
  ImportRig rig(with_settings(settings, "Settings version 9 is unsupported"));
  // The reset keeps only window_size and vivid_installation. It drops vanilla, filter and volume,
  // writes the result over the unreadable file and clears the error line.
  rig.core->reset_settings();

  settings::Settings want;
  want.window_size = {1000.0f, 600.0f};
  want.vivid_installation = stale_key();
  EXPECT_EQ(rig.core->settings(), want);
  EXPECT_EQ(saved_file(rig), want) << "written over the unreadable file";
  EXPECT_FALSE(rig.core->error_line());

  // From now on an import records its image.
  rig.run_jobs();  // the check that the start began
  rig.frame();
  // Vanilla is now unset and the file is writable, so this import's save succeeds and the image is
  // recorded again.
  rig.pick_through_dialog(ImportKind::OriginalRom, rig.write_cartridge());
  EXPECT_EQ(status(rig).error, "");
  EXPECT_TRUE(saved_file(rig).vanilla);
}

}  // namespace
}  // namespace orv2::desktop::app
