#pragma once

// The open-file dialog as a background job: the dialog blocks, so it runs on a thread of its
// own and tells the window its outcome as exactly one JobMessage::FilePicked.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "desktop/jobs/detached_job.hpp"
#include "desktop/jobs/job_channel.hpp"
#include "platform/file_dialog.hpp"

namespace orv2::desktop::jobs {

// What the picked file is for.
enum class DialogPurpose : std::uint8_t {
  OriginalRom,  // the original cartridge image to import
  VividInput,   // the colour edition's image or patch
};

// The dialog's title and its one filter, "Supported files", for a purpose.
platform::FileDialogRequest file_dialog_request(DialogPurpose purpose);

// Shows a dialog and gives the chosen file, none when there is none. The system's dialog, or a
// stand-in in tests.
using FileDialogRunner = std::function<std::optional<std::filesystem::path>(const platform::FileDialogRequest&)>;

// The job's body: runs the dialog and sends its outcome, once, whatever it is. A window that has
// gone meanwhile is not told.
void file_dialog_job(const JobSender& sender, DialogPurpose purpose,
                     const FileDialogRunner& runner = platform::run_native_file_dialog);

// Starts the job on a detached thread with its own copy of the sender; the error is that of
// start_detached_job.
std::expected<void, std::string> start_file_dialog_job(JobSender sender, DialogPurpose purpose,
                                                       FileDialogRunner runner = platform::run_native_file_dialog,
                                                       const ThreadStarter& starter = start_system_thread);

}  // namespace orv2::desktop::jobs
