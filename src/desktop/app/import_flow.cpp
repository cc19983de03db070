// Adding games from the GAME page: the system's file dialog and the in-app browser, the import of
// the original image on the UI thread, and the colour edition's install, re-validation and
// removal in the background. One background job at a time; a job that is replaced is told to
// stop, never waited for, and its last message is still taken (job_results.cpp).

#include <system_error>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "desktop/app/app_core.hpp"
#include "desktop/app/import_texts.hpp"
#include "desktop/install/cache_dirs.hpp"
#include "desktop/install/rom_file.hpp"
#include "desktop/install/vivid_jobs.hpp"
#include "extract/rom_identity.hpp"
#include "vivid/fingerprint.hpp"
#include "vivid/session_link.hpp"

namespace orv2::desktop::app {
namespace {

constexpr std::string_view kNoFileSelected =
    "No file selected in the system dialog. Choose a file in the browser or cancel.";
constexpr std::string_view kCancellingImport = "Cancelling import…";
constexpr std::string_view kCheckingVivid = "Checking installed Vivid graphics…";

}  // namespace

std::optional<std::filesystem::path> process_current_dir() {
  std::error_code error;
  std::filesystem::path dir = std::filesystem::current_path(error);
  if (error || dir.empty()) return std::nullopt;
  return dir;
}

bool AppCore::vivid_base_available() const { return install_status_.installed || game_.has_value(); }

void AppCore::start_job(std::string_view name, JobKind kind, jobs::CancelFlag cancel,
                        const JobBodyMaker& make_body) {
  if (job_slot_) {
    // A replaced dialog may stay open for as long as the user leaves it: the page does not wait
    // for its file. A replaced install stops at its next check and keeps the page busy until its
    // finished message comes.
    if (!file_picker_) import_kind_ = ImportKind::None;
    if (job_slot_->kind == JobKind::PageInstall) replaced_page_install_ = job_slot_->id;
  }
  drop_job();
  const std::uint64_t id = ++next_job_id_;
  if (auto started = jobs::start_detached_job(name, make_body(job_channel_.first.for_job(id)),
                                              services_.import.start_thread);
      !started) {
    error_line_ = started.error();
    failure_slot_->store(started.error());
    close_requested_ = true;
    return;
  }
  job_slot_.emplace(JobSlot{std::move(cancel), id, kind});
}

bool AppCore::drop_job() {
  if (!job_slot_) return false;
  const bool was_cancelled = job_slot_->cancel.is_cancelled();
  job_slot_->cancel.cancel();
  job_slot_.reset();
  return was_cancelled;
}

void AppCore::start_file_dialog(ImportKind kind) {
  if (kind == ImportKind::None || install_status_.busy || job_slot_ || import_kind_ != ImportKind::None) return;
  if (kind == ImportKind::Vivid && !vivid_base_available()) return;
  import_kind_ = kind;
  const jobs::DialogPurpose purpose =
      kind == ImportKind::OriginalRom ? jobs::DialogPurpose::OriginalRom : jobs::DialogPurpose::VividInput;
  start_job("file dialog", JobKind::Plain, jobs::CancelFlag{},
            [purpose, runner = services_.import.file_dialog](jobs::JobSender sender) -> jobs::JobBody {
              return [sender = std::move(sender), purpose, runner] {
                jobs::file_dialog_job(sender, purpose, runner);
              };
            });
  if (!job_slot_) import_kind_ = ImportKind::None;
}

void AppCore::cancel_import() {
  if (!job_slot_) return;
  job_slot_->cancel.cancel();
  status_line_ = kCancellingImport;
}

void AppCore::toggle_vivid_mode() {
  if (!settings_.vivid_installation || !vivid_base_available() || install_status_.busy) return;
  settings_.vivid_mode = !settings_.vivid_mode;
  install_status_.vivid_on = settings_.vivid_mode;
}

void AppCore::cancel_pending_import() {
  const ImportKind kind = std::exchange(import_kind_, ImportKind::None);
  status_line_ = kind == ImportKind::OriginalRom ? kRomImportCancelled : kVividImportCancelled;
}

void AppCore::open_file_picker() {
  const std::optional<std::filesystem::path> current =
      services_.import.current_dir ? services_.import.current_dir() : std::nullopt;
  const FilePickerMode mode = import_kind_ == ImportKind::Vivid ? FilePickerMode::VividFile : FilePickerMode::OriginalRom;
  file_picker_.reset();
  file_picker_.emplace(FilePicker::open(current.value_or(cli_.assets), mode));
}

void AppCore::handle_file_result(const std::optional<std::filesystem::path>& path) {
  input_.block_held();
  menu_.reset();
  if (drop_job()) {
    // "Cancel import" while the dialog was open: whatever it gave is not used.
    cancel_pending_import();
    return;
  }
  if (!path) {
    status_line_ = kNoFileSelected;
    open_file_picker();
    return;
  }
  // With no import pending the file goes to the colour install against the game's assets.
  apply_picked_file(*path);
}

void AppCore::finish_file_picker(std::optional<std::filesystem::path> chosen) {
  if (!file_picker_) return;
  if (!chosen) {
    file_picker_.reset();
    input_.block_held();
    menu_.reset();
    cancel_pending_import();
    return;
  }
  // With no import pending the file goes to the colour install against the game's assets.
  apply_picked_file(*chosen);
}

void AppCore::apply_picked_file(const std::filesystem::path& path) {
  const ImportKind kind = std::exchange(import_kind_, ImportKind::None);
  file_picker_.reset();
  input_.block_held();
  menu_.reset();
  switch (kind) {
    case ImportKind::None:
      start_import_job(path);
      return;
    case ImportKind::Vivid:
      install_vivid_from(path);
      return;
    case ImportKind::OriginalRom:
      import_original_rom(path);
      return;
  }
}

void AppCore::start_vivid_install_job(std::filesystem::path base, const std::filesystem::path& file, JobKind kind) {
  jobs::CancelFlag cancel;
  start_job("Vivid install", kind, cancel, [&](jobs::JobSender sender) -> jobs::JobBody {
    install::VividInstallJob job{std::move(base), file, cancel, std::move(sender),
                                 services_.import.local_app_data, services_.import.support};
    return [job = std::move(job)]() mutable { install::vivid_install_job(std::move(job)); };
  });
}

void AppCore::install_vivid_from(const std::filesystem::path& path) {
  if (!vivid_base_available() || install_status_.busy || job_slot_) return;
  std::filesystem::path base = cli_.assets;
  if (!game_) {
    auto installed = install::vanilla_cache_dir(services_.import.local_app_data);
    if (!installed) {
      status_line_ = installed.error();
      install_status_.vivid_error = installed.error();
      return;
    }
    base = std::move(*installed);
  }
  start_vivid_install_job(std::move(base), path, JobKind::PageInstall);
  if (!job_slot_) return;
  install_status_.busy = true;
}

void AppCore::start_import_job(const std::filesystem::path& path) {
  std::filesystem::path base = cli_.assets;
  file_picker_.reset();
  input_.block_held();
  menu_.reset();
  start_vivid_install_job(std::move(base), path, JobKind::Plain);
}

void AppCore::start_vivid_check() {
  if (!settings_.vivid_installation) return;
  jobs::CancelFlag cancel;
  start_job("Vivid check", JobKind::Check, cancel, [&](jobs::JobSender sender) -> jobs::JobBody {
    install::VividRevalidateJob job{cli_.assets, *settings_.vivid_installation, cancel, std::move(sender),
                                    services_.import.local_app_data, services_.import.support};
    return [job = std::move(job)]() mutable { install::vivid_revalidate_job(std::move(job)); };
  });
  if (!job_slot_) return;
  status_line_ = kCheckingVivid;
}

void AppCore::remove_vivid_install() {
  if (!settings_.vivid_installation) return;
  std::optional<std::string> failure;
  if (auto root = install::vivid_cache_dir(services_.import.local_app_data); !root) {
    failure = root.error();
  } else {
    std::error_code error;
    // A missing entry counts as removed.
    std::filesystem::remove_all(*root / settings_.vivid_installation->identity(), error);
    if (error) failure = error.message();
  }
  if (failure) {
    const std::string text = fmt::format("The old Vivid install could not be removed: {}", *failure);
    install_status_.vivid_error = text;
    status_line_ = text;
    return;
  }
  settings_.vivid_installation.reset();
  install_status_.vivid_installed = false;
  install_presentation(nullptr);
  save_settings_now();
}

void AppCore::install_presentation(std::shared_ptr<const vivid::Presentation> presentation) {
  session_link_ = vivid::session_link(presentation);
  presentation_ = std::move(presentation);
}

void AppCore::save_settings_now() {
  // A settings file that could not be read at start keeps its content: the change stays in memory.
  if (!settings_writable_) return;
  if (auto saved = settings_.save(cli_.config); !saved) {
    error_line_ = settings_save_failure(saved.error());
    return;
  }
  saved_settings_ = settings_;
}

void AppCore::import_original_rom(const std::filesystem::path& path) {
  InstallStatus& status = install_status_;
  // The import runs to its end within this call: only a colour install in the background is busy.
  if (status.busy) return;
  auto bytes = install::read_rom_file(path);
  if (!bytes) {
    status.error = bytes.error();
    return;
  }
  auto dir = install::vanilla_cache_dir(services_.import.local_app_data);
  if (!dir) {
    status.error = dir.error();
    return;
  }
  const ImportServices& services = services_.import;
  install::InstallResult backup;
  if (services.import_rom) {
    backup = services.import_rom(*dir, *bytes);
  } else {
    install::InstallOptions options;
    options.allow_list = services.support.allow_list;
    if (services.print_out) options.lines = options.notes = services.print_out;
    backup = install::import_vanilla_rom(*dir, *bytes, options);
  }
  if (!backup) {
    status.error = backup.error();
    return;
  }
  const extract::RomIdentification identification = extract::identify_rom(*bytes, services.support.allow_list);
  const auto* known = std::get_if<extract::RomKnown>(&identification);
  if (!known) {
    if (auto restored = services.restore_backup(*dir, *backup); !restored) error_line_ = restored.error();
    status.error = extract::unsupported_rom_message(identification);
    return;
  }

  // What a failed save puts back.
  const settings::Settings kept_settings = settings_;
  const std::shared_ptr<const vivid::Presentation> kept_presentation = presentation_;
  const std::string kept_vivid_error = status.vivid_error;
  const std::string kept_status_line = status_line_;

  // The revision as the installation's manifest records it, so that the check at start matches.
  settings_.vanilla = settings::VanillaInstall{std::string(known->row.key), known->sha256};
  bool remove_colour_install = false;
  if (settings_.vivid_installation) {
    if (auto fingerprint = vivid::fingerprint_base_assets(*dir); !fingerprint) {
      settings_.vivid_mode = false;
      status.vivid_on = false;
      status.vivid_error = fingerprint.error().message();
      status_line_ = status.vivid_error;
    } else if (*fingerprint != settings_.vivid_installation->base_sha256) {
      // The colour edition was made against other base assets.
      settings_.vivid_mode = false;
      status.vivid_on = false;
      remove_colour_install = true;
    }
  }

  std::expected<void, std::string> saved = settings_writable_
                                               ? settings_.save(cli_.config)
                                               : std::unexpected(settings_load_error_.value_or(std::string()));
  if (!saved) {
    std::string message = settings_save_failure(saved.error());
    if (auto restored = services.restore_backup(*dir, *backup); !restored) message += " " + restored.error();
    settings_ = kept_settings;
    install_presentation(kept_presentation);
    status.vivid_error = kept_vivid_error;
    status_line_ = kept_status_line;
    status.vivid_installed = settings_.vivid_installation.has_value();
    status.vivid_on = settings_.vivid_mode;
    status.error = message;
    error_line_ = message;
    return;
  }
  services.remove_backup(*backup);
  saved_settings_ = settings_;
  settings_writable_ = true;
  if (remove_colour_install) remove_vivid_install();
  status.installed = true;
  status.title = std::string(known->row.title);
  status.error.clear();
  status.vivid_installed = settings_.vivid_installation.has_value();
  status.vivid_on = settings_.vivid_mode;
  if (game_) return;  // the running game keeps its folder until the next start

  cli_.assets = *dir;
  load_game();
  start_vivid_check();
  if (game_) {
    game_->session().reset_to_title();
    // The line held the failed load of the start; the game now runs.
    error_line_.reset();
  }
  paused_ = false;
  open_menu_screen(MenuScreen::Closed);
}

}  // namespace orv2::desktop::app
