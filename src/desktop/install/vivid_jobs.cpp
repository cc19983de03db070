/*
 * Turns a colour-edition install or check into one VividFinished payload. Each job first resolves
 * the cache folder. If that fails, it reports the folder's error text and skips the pipeline.
 * Otherwise it runs its pipeline with the job's cancel flag and support data, and finish_vivid_job
 * turns the pipeline's result, or its error text, into the payload.
 */
#include "desktop/install/vivid_jobs.hpp"

#include "desktop/install/cache_dirs.hpp"

namespace orv2::desktop::install {

std::expected<jobs::LoadedVivid, std::string> finish_vivid_job(vivid::VividResult<VividInstallation> result,
                                                               std::string_view vivid_sha256) {
  // A failed pipeline returns at once, so a presentation is only ever built from a successful
  // bundle.
  if (!result) return std::unexpected(result.error().message());
  auto presentation = vivid::Presentation::build(result->bundle, vivid_sha256);
  if (!presentation) return std::unexpected(presentation.error().message());
  return jobs::LoadedVivid{std::move(result->key), std::move(*presentation)};
}

void vivid_install_job(VividInstallJob job) {
  std::expected<jobs::LoadedVivid, std::string> outcome;
  if (const auto cache_root = vivid_cache_dir(job.local_app_data); !cache_root) {
    outcome = std::unexpected(cache_root.error());
  } else {
    const auto progress = jobs::progress_sink(job.sender);
    outcome = finish_vivid_job(
        install_vivid(*cache_root, job.base_assets, job.chosen_file, job.cancel, progress, job.support),
        job.support.vivid_sha256);
  }
  // Sent after either branch, and after any progress texts, so it is the job's last message.
  job.sender.send(jobs::JobMessage{jobs::JobMessage::VividFinished{std::move(outcome)}});
}

void vivid_revalidate_job(VividRevalidateJob job) {
  std::expected<jobs::LoadedVivid, std::string> outcome;
  if (const auto cache_root = vivid_cache_dir(job.local_app_data); !cache_root) {
    outcome = std::unexpected(cache_root.error());
  } else {
    outcome = finish_vivid_job(
        revalidate_vivid_install(*cache_root, job.base_assets, job.saved, job.cancel, job.support),
        job.support.vivid_sha256);
  }
  job.sender.send(jobs::JobMessage{jobs::JobMessage::VividFinished{std::move(outcome)}});
}

}  // namespace orv2::desktop::install
