/*
 * Drops or restores an installation's backup folder: restoring moves the installation aside,
 * renames the backup into its place, then deletes the aside copy; only rename failures are
 * reported.
 */
#include "extract/backup_dirs.hpp"

namespace orv2::extract {
namespace {

void remove_quietly(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace

void remove_backup_dir(const std::optional<std::filesystem::path>& backup) {
  if (backup) remove_quietly(*backup);
}

std::expected<void, std::string> restore_backup_dir(const std::filesystem::path& installation,
                                                    const std::optional<std::filesystem::path>& backup) {
  // For "vanilla" this gives "vanilla.discarded"; a leftover from before is removed first so
  // nothing stands in the rename's way.
  std::filesystem::path discarded = installation;
  discarded.replace_extension("discarded");
  remove_quietly(discarded);

  std::error_code error;
  if (std::filesystem::exists(installation, error)) {
    std::filesystem::rename(installation, discarded, error);
    if (error) return std::unexpected(error.message());
  }
  if (backup) {
    std::filesystem::rename(*backup, installation, error);
    if (error) return std::unexpected(error.message());
  }
  remove_quietly(discarded);
  return {};
}

}  // namespace orv2::extract
