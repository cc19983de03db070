/*
 * Checks how AppCore::take_job_results and its helpers act on background-job messages, driven
 * through ImportRig. It covers colour-edition installs that succeed, fail or are cancelled, and
 * the colour check begun at start. It also covers jobs replaced in the single job slot, where only
 * the job in the slot changes the status line, settings or presentation. Some tests hold a job
 * body and call it by hand to choose when a replaced job ends. The last tests cover removal
 * without a cache folder, and show that the colour picture needs both a presentation and Vivid
 * Mode.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/app/app_core.hpp"
#include "tests/support/import_rig.hpp"

namespace orv2::desktop::app {
namespace {

namespace fs = std::filesystem;
using test::ImportRig;

// finish_vivid_install treats a status line starting with "Installed " as a success, so this exact
// line marks a finished install.
constexpr std::string_view kInstalled = "Installed ORV2Vivid v1.8.1 (UE v1.0)";

const InstallStatus& status(const ImportRig& rig) { return rig.core->install_status(); }

settings::Settings saved_file(const ImportRig& rig) {
  auto saved = rig.saved_file();
  EXPECT_TRUE(saved) << saved.error();
  return saved.value_or(settings::Settings{});
}

ImportRig::Options with_settings(settings::Settings settings, std::optional<std::string> load_error = std::nullopt) {
  ImportRig::Options options;
  options.settings = std::move(settings);
  options.load_error = std::move(load_error);
  return options;
}

// A recorded colour edition that the game's folder does not match.
settings::Settings with_stale_colour_edition() {
  settings::Settings settings;
  settings.vivid_installation = vivid::CacheKey::make(std::string(64, '0'), test::import_colour_image().sha256);
  settings.vivid_mode = true;
  return settings;
}

TEST(JobResults, ColourInstallSucceedsThenAFailedAndACancelledOneKeepIt) {
  ImportRig rig;
  rig.pick_through_dialog(ImportKind::Vivid, rig.write_colour_image());
  // busy is cleared only by finish_vivid_install, when the page install's job leaves the slot.
  EXPECT_TRUE(status(rig).busy) << "the install runs";
  EXPECT_TRUE(rig.core->job_running());
  // Four progress texts and the finished message arrive together and are all taken in one frame.
  rig.run_jobs();
  rig.frame();
  EXPECT_EQ(rig.core->status_line(), kInstalled);
  EXPECT_FALSE(rig.core->job_running());
  EXPECT_FALSE(status(rig).busy);
  EXPECT_TRUE(status(rig).vivid_on);
  EXPECT_TRUE(status(rig).vivid_installed);
  EXPECT_EQ(status(rig).vivid_error, "");
  EXPECT_NE(rig.core->presentation(), nullptr);
  ASSERT_TRUE(rig.core->settings().vivid_installation);
  const vivid::CacheKey key = *rig.core->settings().vivid_installation;
  EXPECT_TRUE(fs::exists(rig.vivid_root / key.identity()));
  // finish_vivid_install calls save_settings_now, so the key and mode are on disk within the frame
  // that took the result.
  const settings::Settings saved = saved_file(rig);
  EXPECT_EQ(saved.vivid_installation, key) << "saved in the same frame";
  EXPECT_TRUE(saved.vivid_mode);

  // A patch that is no patch: the failure shows twice and the installation stays.
  const fs::path bad = rig.dir.write("picked/bad.ips", "not a patch");
  rig.pick_through_dialog(ImportKind::Vivid, bad);
  rig.run_jobs();
  rig.frame();
  EXPECT_NE(rig.core->status_line(), "");
  EXPECT_FALSE(rig.core->status_line().starts_with("Installed")) << rig.core->status_line();
  // On a failure, finish_vivid_install restores the key and mode from before the install and
  // copies the non-empty status line into vivid_error.
  EXPECT_EQ(status(rig).vivid_error, rig.core->status_line());
  EXPECT_EQ(rig.core->settings().vivid_installation, key);
  EXPECT_TRUE(rig.core->settings().vivid_mode);
  EXPECT_TRUE(status(rig).vivid_on);
  EXPECT_FALSE(status(rig).busy);

  // "Cancel import" while the install runs.
  rig.core->toggle_vivid_mode();
  ASSERT_FALSE(rig.core->settings().vivid_mode);
  rig.pick_through_dialog(ImportKind::Vivid, rig.write_colour_image());
  ASSERT_TRUE(rig.core->job_running());
  // The cancelled job still sends its finished message. handle_vivid_finished then shows the
  // cancel text, and finish_vivid_install puts back the key and mode from before.
  rig.core->cancel_import();
  EXPECT_EQ(rig.core->status_line(), "Cancelling import…");
  rig.run_jobs();
  rig.frame();
  EXPECT_EQ(rig.core->status_line(), "Vivid import cancelled; previous installation retained");
  EXPECT_EQ(rig.core->settings().vivid_installation, key);
  EXPECT_FALSE(rig.core->settings().vivid_mode) << "the mode from before the install";
  EXPECT_FALSE(status(rig).vivid_on);
  EXPECT_FALSE(status(rig).busy);
  EXPECT_FALSE(rig.core->job_running());
}

TEST(JobResults, FailedCheckAtStartTurnsColourModeOffAndSavesUnlessTheFileWasUnreadable) {
  struct Case {
    const char* name;
    std::optional<std::string> load_error;
  };
  for (const Case& c : {Case{"readable", std::nullopt}, Case{"unreadable at start", "Settings file is broken"}}) {
    ImportRig rig(with_settings(with_stale_colour_edition(), c.load_error));
    // The stale key starts the colour check at start-up, and check_marker stays set while it runs.
    // When it fails, handle_vivid_finished turns the mode off and records vivid_error but keeps
    // the key. It also calls save_settings_now, which writes nothing when the file was unreadable.
    EXPECT_EQ(rig.core->status_line(), "Checking installed Vivid graphics…") << c.name;
    EXPECT_TRUE(rig.core->check_marker()) << c.name;
    rig.run_jobs();
    rig.frame();
    EXPECT_FALSE(rig.core->check_marker()) << c.name;
    EXPECT_FALSE(rig.core->job_running()) << c.name;
    EXPECT_FALSE(rig.core->settings().vivid_mode) << c.name;
    EXPECT_TRUE(rig.core->settings().vivid_installation) << c.name << ": the key stays recorded";
    EXPECT_FALSE(status(rig).vivid_on) << c.name;
    EXPECT_NE(status(rig).vivid_error, "") << c.name;
    EXPECT_EQ(status(rig).vivid_error, rig.core->status_line()) << c.name;
    if (c.load_error) {
      EXPECT_FALSE(fs::exists(rig.config)) << c.name << ": the unreadable file is kept";
      EXPECT_EQ(rig.core->error_line(), c.load_error) << c.name;
    } else {
      EXPECT_FALSE(saved_file(rig).vivid_mode) << c.name;
    }
  }
}

TEST(JobResults, AReplacedJobIsStoppedAndOnlyTheJobInTheSlotDecides) {
  ImportRig rig;
  rig.install_colour_edition();
  ASSERT_EQ(rig.core->status_line(), kInstalled);
  // An install of a bad file, replaced at once by the check of the installed edition.
  rig.core->start_import_job(rig.dir.write("picked/bad.ips", "not a patch"));
  // The check replaces the install in the slot, so two bodies are queued. The install's messages
  // then go to take_replaced_job_message, which ignores all but VividFinished.
  rig.core->start_vivid_check();
  ASSERT_EQ(rig.bodies.size(), 2u);
  rig.run_jobs();
  rig.frame();
  EXPECT_EQ(rig.core->status_line(), kInstalled) << "only the check's result is seen";
  EXPECT_EQ(status(rig).vivid_error, "");
  EXPECT_FALSE(rig.core->job_running());
}

TEST(JobResults, AReplacedPageInstallStillEndsAndHoldsThePageBusyUntilThen) {
  struct Case {
    const char* name;
    bool replaced_ends_first;  // the replaced install has ended (successfully) before it is replaced
  };
  for (const Case c :
       {Case{"replaced install ended before", true}, Case{"replaced install ends after", false}}) {
    ImportRig rig;
    rig.pick_through_dialog(ImportKind::Vivid, rig.write_colour_image());
    ASSERT_TRUE(status(rig).busy) << c.name;
    ASSERT_EQ(rig.bodies.size(), 1u) << c.name;
    // The install's body is taken out of rig.bodies so the test decides when it runs. run_jobs
    // then runs only the job that replaced it.
    jobs::JobBody replaced = std::move(rig.bodies.front());
    rig.bodies.clear();
    if (c.replaced_ends_first) replaced();  // its messages wait unread

    rig.core->start_import_job(rig.dir.write("picked/bad.ips", "not a patch"));
    // busy stays set because replaced_page_install_ clears it only when the replaced job's
    // VividFinished message is taken.
    EXPECT_TRUE(status(rig).busy) << c.name << ": the replaced install's end is not taken yet";
    rig.run_jobs();  // the install that replaced it fails
    rig.frame();
    const std::string failure = rig.core->status_line();
    EXPECT_NE(failure, "") << c.name;
    EXPECT_FALSE(failure.starts_with("Installed")) << c.name << ": " << failure;
    EXPECT_FALSE(rig.core->job_running()) << c.name;
    if (!c.replaced_ends_first) {
      EXPECT_TRUE(status(rig).busy) << c.name << ": the replaced install still runs";
      // While busy, start_file_dialog refuses, so no job starts.
      rig.core->start_file_dialog(ImportKind::Vivid);
      EXPECT_FALSE(rig.core->job_running()) << c.name << ": no new import while it runs";
      replaced();  // stops at its first check and sends its finished message
      rig.frame();
    }
    // Once the replaced install's finished message is taken, busy clears. Its result, even a
    // success, is never recorded.
    EXPECT_FALSE(status(rig).busy) << c.name;
    EXPECT_EQ(rig.core->status_line(), failure) << c.name << ": the line stays with the job that replaced it";
    EXPECT_FALSE(rig.core->settings().vivid_installation)
        << c.name << ": a replaced job's result is never recorded";
    EXPECT_EQ(rig.core->presentation(), nullptr) << c.name;
    EXPECT_FALSE(rig.core->settings().vivid_mode) << c.name;
    EXPECT_FALSE(status(rig).vivid_on) << c.name;
    EXPECT_FALSE(status(rig).vivid_installed) << c.name;
    rig.core->start_file_dialog(ImportKind::Vivid);
    EXPECT_TRUE(rig.core->job_running()) << c.name << ": the page is free again";
  }
}

TEST(JobResults, AReplacedDialogsAnswerIsDroppedAndThePageIsFree) {
  struct Case {
    const char* name;
    bool answers_file;  // the dialog answers a file, else nothing (which would open the browser)
  };
  for (const Case c : {Case{"a file", true}, Case{"no file", false}}) {
    ImportRig rig;
    rig.dialog_answer = c.answers_file ? std::optional(rig.write_cartridge()) : std::nullopt;
    rig.core->start_file_dialog(ImportKind::OriginalRom);
    ASSERT_EQ(rig.core->import_kind(), ImportKind::OriginalRom) << c.name;
    // Replacing the dialog job resets import_kind at once. The dialog's later answer, a file or
    // none, is then dropped, so neither an import nor the browser follows.
    rig.core->start_import_job(rig.dir.write("picked/bad.ips", "not a patch"));
    EXPECT_EQ(rig.core->import_kind(), ImportKind::None)
        << c.name << ": the page does not wait for the dialog";
    rig.run_jobs();  // the dialog answers after it was replaced; the install fails
    rig.frame();
    EXPECT_TRUE(rig.installer->imports.empty()) << c.name;
    EXPECT_EQ(rig.core->file_picker(), nullptr) << c.name;
    EXPECT_EQ(rig.core->import_kind(), ImportKind::None) << c.name;
    EXPECT_FALSE(rig.core->job_running()) << c.name;
    EXPECT_NE(rig.core->status_line(), "") << c.name;
    EXPECT_NE(rig.core->status_line(),
              "No file selected in the system dialog. Choose a file in the browser or cancel.")
        << c.name;
    EXPECT_FALSE(status(rig).busy) << c.name;
    rig.core->start_file_dialog(ImportKind::OriginalRom);
    EXPECT_TRUE(rig.core->job_running()) << c.name << ": the page is free again";
  }
}

TEST(JobResults, RemovingTheColourEditionWithoutItsCacheKeepsTheKey) {
  ImportRig rig;
  rig.install_colour_edition();
  const auto key = rig.core->settings().vivid_installation;
  ASSERT_TRUE(key);
  // Dropping local_app_data and restarting leaves the cache folder unfindable. The removal then
  // fails with that text, the text is copied into vivid_error, and the key stays recorded.
  rig.services.import.local_app_data.reset();
  rig.restart(rig.core->settings());
  rig.core->remove_vivid_install();
  EXPECT_EQ(rig.core->status_line(),
            "The old Vivid install could not be removed: Cannot find the Vivid cache directory");
  EXPECT_EQ(status(rig).vivid_error, rig.core->status_line());
  EXPECT_EQ(rig.core->settings().vivid_installation, key);
}

// The picture of one frame of a fresh App on the kit with these settings.
RgbaPicture first_picture(settings::Settings settings) {
  ImportRig rig(with_settings(std::move(settings)));
  rig.frame();
  return rig.core->picture();
}

TEST(JobResults, ColourPictureNeedsAPresentationAndVividMode) {
  settings::Settings vivid_on;
  vivid_on.vivid_mode = true;
  // The default picture is the baseline. Vivid Mode alone must match it, because without a
  // presentation nothing is drawn in colour.
  const RgbaPicture filter = first_picture({});
  EXPECT_EQ(first_picture(vivid_on).pixels, filter.pixels) << "Vivid Mode without a presentation";

  ImportRig rig;
  rig.install_colour_edition();
  ASSERT_TRUE(rig.core->settings().vivid_mode);
  rig.frame();
  EXPECT_NE(rig.core->picture().pixels, filter.pixels) << rig.core->status_line();
  EXPECT_EQ(rig.core->status_line(), kInstalled);

  // The ticks hand the session the colour edition's tables while the mode is on, and none after.
  ASSERT_NE(rig.core->game(), nullptr);
  // After a few frames, the session's handle for the base movement equals the App presentation's
  // first movement entry. Once the mode is toggled off, later frames clear the session's
  // presentation.
  for (int i = 0; i < 3; ++i) rig.frame();
  ASSERT_NE(rig.core->game()->session().presentation, nullptr);
  EXPECT_EQ(rig.core->game()->session().presentation->movement_handle(session::kMovementHandleBase),
            rig.core->presentation()->movement[0]);
  rig.core->toggle_vivid_mode();
  for (int i = 0; i < 3; ++i) rig.frame();
  EXPECT_EQ(rig.core->game()->session().presentation, nullptr);
}

}  // namespace
}  // namespace orv2::desktop::app
