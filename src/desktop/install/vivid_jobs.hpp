#pragma once

// The colour edition's two background jobs: adding it from a chosen file, and checking an
// installed one at start. Each runs its pipeline on the job's thread, builds the colour
// presentation there, and ends with exactly one JobMessage::VividFinished.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/install/vivid_install.hpp"
#include "desktop/jobs/job_channel.hpp"
#include "desktop/jobs/job_message.hpp"

namespace orv2::desktop::install {

// The finished message's payload for a pipeline's result: the key with the presentation built
// from the bundle, or the display text of whichever failed.
std::expected<jobs::LoadedVivid, std::string> finish_vivid_job(
    vivid::VividResult<VividInstallation> result,
    std::string_view vivid_sha256 = vivid::SUPPORTED_VIVID_SHA256);

struct VividInstallJob {
  std::filesystem::path base_assets;  // the asset folder the game was loaded from
  std::filesystem::path chosen_file;  // a colour image or an IPS patch
  jobs::CancelFlag cancel;            // this job's own flag
  jobs::JobSender sender;
  std::optional<std::filesystem::path> local_app_data;  // the per-user local folder; none when not found
  VividSupport support;
};

struct VividRevalidateJob {
  std::filesystem::path base_assets;  // the asset folder the game was loaded from
  vivid::CacheKey saved;              // the settings' installed key
  jobs::CancelFlag cancel;
  jobs::JobSender sender;
  std::optional<std::filesystem::path> local_app_data;
  VividSupport support;
};

// The job bodies, for a detached thread: progress texts (the install only), then the one
// finished message; a window that has gone is not an error.
void vivid_install_job(VividInstallJob job);
void vivid_revalidate_job(VividRevalidateJob job);

}  // namespace orv2::desktop::install
