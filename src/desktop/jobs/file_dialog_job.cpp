/*
 * Maps a dialog purpose to its request, then runs the dialog on a detached thread that sends the
 * runner's answer back as one FilePicked message.
 */
#include "desktop/jobs/file_dialog_job.hpp"

namespace orv2::desktop::jobs {

platform::FileDialogRequest file_dialog_request(DialogPurpose purpose) {
  switch (purpose) {
    case DialogPurpose::OriginalRom:
      return {"Choose original ROM", "Supported files", {"vq", "vqc"}};
    case DialogPurpose::VividInput:
      // VividInput breaks out so that its request, returned after the switch, also covers any
      // value outside the enum.
      break;
  }
  return {"Add Vivid ROM or IPS", "Supported files", {"vq", "vqc", "ips"}};
}

void file_dialog_job(const JobSender& sender, DialogPurpose purpose, const FileDialogRunner& runner) {
  sender.send(JobMessage{JobMessage::FilePicked{runner(file_dialog_request(purpose))}});
}

std::expected<void, std::string> start_file_dialog_job(JobSender sender, DialogPurpose purpose,
                                                       FileDialogRunner runner, const ThreadStarter& starter) {
  // The lambda owns its sender and runner, since the parameters are destroyed when this function
  // returns.
  return start_detached_job(
      "file dialog",
      [sender = std::move(sender), purpose, runner = std::move(runner)] { file_dialog_job(sender, purpose, runner); },
      starter);
}

}  // namespace orv2::desktop::jobs
