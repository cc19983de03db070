#pragma once

// An App whose import services are fakes, driven frame by frame: job bodies wait in a list until
// the test runs them on its own thread, the system's dialog answers what the test says, both
// caches lie in a temporary folder, and the synthetic cartridge and colour image stand in for the
// supported ones. The original image's installer is the real one unless `fake_installer` is set;
// the fake writes the session kit as the new installation and keeps the old one as "vanilla.bak".

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/app/app_core.hpp"
#include "tests/support/cartridge_builder.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/vivid_image.hpp"

namespace orv2::test {

// The synthetic images, built once per process.
const SyntheticCartridge& import_cartridge();
const VividImage& import_colour_image();

// What the fake installer of the original image saw and did.
struct InstallerLog {
  std::vector<std::filesystem::path> imports;   // installation folders, one per import
  std::vector<std::filesystem::path> restores;  // installation folders put back
  std::vector<std::optional<std::filesystem::path>> removed_backups;
  std::optional<std::string> restore_error;  // the restore fails with this text when set
  bool leave_empty = false;                  // the import writes nothing (the new folder is missing)
};

struct ImportRig {
  struct Options {
    bool with_game = true;  // the session kit in the command line's asset folder
    desktop::settings::Settings settings;
    std::optional<std::string> load_error;  // the settings file was unreadable at start
    bool fake_installer = true;
  };

  TempDir dir;
  std::filesystem::path local = dir / "local";
  std::filesystem::path vanilla = local / "orv2-port" / "cache" / "vanilla";
  std::filesystem::path vivid_root = local / "orv2-port" / "cache" / "vivid";
  std::filesystem::path config = dir / "config" / "settings.json";
  std::vector<desktop::jobs::JobBody> bodies;  // started, not yet run
  std::optional<std::filesystem::path> dialog_answer;
  std::optional<std::filesystem::path> current_dir = dir / "cwd";
  std::shared_ptr<InstallerLog> installer = std::make_shared<InstallerLog>();
  std::uint64_t now = 1'000'000'000;
  desktop::cli::CliOptions cli;
  desktop::app::AppServices services;
  std::unique_ptr<desktop::app::AppCore> core;

  explicit ImportRig(Options options);
  ImportRig();
  ImportRig(const ImportRig&) = delete;
  ImportRig& operator=(const ImportRig&) = delete;

  static Options without_game();

  // A new App (the next start of the program) with these settings; the folders stay.
  void restart(desktop::settings::Settings settings, std::optional<std::string> load_error = std::nullopt);
  // Runs the jobs started so far, in the order started.
  void run_jobs();
  // One window frame with these keys pressed.
  desktop::app::FrameRequests frame(const std::vector<std::string>& keys = {});
  // The GAME page's import row with the dialog answering `answer`, up to the frame that takes it.
  void pick_through_dialog(desktop::app::ImportKind kind, std::optional<std::filesystem::path> answer);
  // Adds the colour edition from the synthetic colour image, up to the frame that finishes it.
  void install_colour_edition();

  std::filesystem::path write_cartridge() const;
  std::filesystem::path write_colour_image() const;
  // The settings file as written, or why it cannot be read.
  std::expected<desktop::settings::Settings, std::string> saved_file() const;
};

}  // namespace orv2::test
