// The background job's messages, taken once per frame after the menu keys and shortcuts: progress
// texts, the file dialog's outcome, and the colour edition's finished install or re-validation.

#include <utility>
#include <variant>

#include <fmt/format.h>

#include "desktop/app/app_core.hpp"
#include "desktop/app/import_texts.hpp"

namespace orv2::desktop::app {
namespace {

constexpr std::string_view kVividEditionName = "ORV2Vivid v1.8.1 (UE v1.0)";
constexpr std::string_view kInstalledPrefix = "Installed ";

}  // namespace

void AppCore::take_job_results() {
  const bool installing = job_slot_ && job_slot_->kind == JobKind::PageInstall;
  const std::optional<vivid::CacheKey> previous_key = settings_.vivid_installation;
  const bool previous_mode = settings_.vivid_mode;
  for (jobs::ReceivedJobMessage& received : job_channel_.second.drain_with_senders()) {
    // Once a message has ended the job in the slot, the rest of its messages are a replaced job's.
    if (!job_slot_ || job_slot_->id != received.job) {
      take_replaced_job_message(received);
      continue;
    }
    jobs::JobMessage& message = received.message;
    if (auto* progress = std::get_if<jobs::JobMessage::Progress>(&message.value)) {
      status_line_ = std::move(progress->text);
    } else if (auto* picked = std::get_if<jobs::JobMessage::FilePicked>(&message.value)) {
      handle_file_result(picked->path);
    } else if (auto* finished = std::get_if<jobs::JobMessage::VividFinished>(&message.value)) {
      handle_vivid_finished(std::move(finished->result));
    }
  }
  if (installing && !job_slot_) finish_vivid_install(previous_key, previous_mode);
}

void AppCore::take_replaced_job_message(const jobs::ReceivedJobMessage& received) {
  // The job was told to stop when it was replaced, so it ends as a cancelled job: its progress,
  // its file and its result are not used, and the status line stays with the job in the slot.
  if (!std::holds_alternative<jobs::JobMessage::VividFinished>(received.message.value)) return;
  if (replaced_page_install_ == received.job) {
    // The install has stopped: the page may start another. Nothing of the installation or the
    // mode was changed by it.
    replaced_page_install_.reset();
    install_status_.busy = false;
  }
}

void AppCore::handle_vivid_finished(std::expected<jobs::LoadedVivid, std::string> result) {
  const bool revalidation = check_marker();
  if (job_slot_ && drop_job()) {
    status_line_ = kVividImportCancelled;
    return;
  }
  if (result) {
    settings_.vivid_installation = std::move(result->key);
    install_presentation(std::move(result->presentation));
    status_line_ = fmt::format("{}{}", kInstalledPrefix, kVividEditionName);
    return;
  }
  status_line_ = result.error();
  if (revalidation) {
    // The recorded colour edition no longer fits the base game: drawn without it from now on.
    settings_.vivid_mode = false;
    install_status_.vivid_on = false;
    install_status_.vivid_error = result.error();
    save_settings_now();
  }
}

void AppCore::finish_vivid_install(const std::optional<vivid::CacheKey>& previous_key, bool previous_mode) {
  InstallStatus& status = install_status_;
  status.busy = false;
  if (status_line_.starts_with(kInstalledPrefix)) {
    settings_.vivid_mode = true;
    status.vivid_on = true;
    status.vivid_installed = settings_.vivid_installation.has_value();
    status.vivid_error.clear();
    save_settings_now();
    return;
  }
  // Failed or cancelled: the installation and mode from before the install.
  settings_.vivid_mode = previous_mode;
  settings_.vivid_installation = previous_key;
  status.vivid_on = previous_mode;
  status.vivid_installed = previous_key.has_value();
  if (!status_line_.empty()) status.vivid_error = status_line_;
}

}  // namespace orv2::desktop::app
