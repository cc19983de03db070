#pragma once

// What the import flow needs of the world outside the App: threads for its background jobs, the
// system's file dialog, the per-user folder that holds both caches, the installer of the original
// image, the process's current folder, and which images count as supported. The window shell
// hands over the real ones; tests stand fakes and synthetic images in.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "desktop/install/vanilla_install.hpp"
#include "desktop/install/vivid_install.hpp"
#include "desktop/jobs/detached_job.hpp"
#include "desktop/jobs/file_dialog_job.hpp"
#include "extract/backup_dirs.hpp"

namespace orv2::desktop::app {

// The process's current folder, none when the system cannot say.
std::optional<std::filesystem::path> process_current_dir();

struct ImportServices {
  using ImportRom =
      std::function<install::InstallResult(const std::filesystem::path& dest, std::span<const std::uint8_t> image)>;
  using RestoreBackup = std::function<std::expected<void, std::string>(
      const std::filesystem::path& installation, const std::optional<std::filesystem::path>& backup)>;
  using RemoveBackup = std::function<void(const std::optional<std::filesystem::path>& backup)>;

  jobs::ThreadStarter start_thread = jobs::start_system_thread;  // one detached thread per job
  jobs::FileDialogRunner file_dialog = platform::run_native_file_dialog;
  // The per-user local application-data folder below which both caches lie; none when the
  // platform gives none (the caches are then "not found").
  std::optional<std::filesystem::path> local_app_data;
  // Identifies, stages, verifies and swaps in the original image; empty: the real installer with
  // `support`'s allow-list.
  ImportRom import_rom;
  RestoreBackup restore_backup = extract::restore_backup_dir;
  RemoveBackup remove_backup = extract::remove_backup_dir;
  std::function<std::optional<std::filesystem::path>()> current_dir = process_current_dir;
  // The supported colour image's digest and the originals' allow-list.
  install::VividSupport support;
  // The importer's "wrote " and the verifying load's "note: " lines; empty: not shown.
  std::function<void(std::string_view)> print_out;
};

}  // namespace orv2::desktop::app
