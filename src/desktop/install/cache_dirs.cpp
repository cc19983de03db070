/*
 * Builds the per-user cache paths from a local application-data folder, and asks the platform for
 * that folder when none is passed.
 */
#include "desktop/install/cache_dirs.hpp"

#include "platform/folders.hpp"

namespace orv2::desktop::install {

std::filesystem::path user_cache_dir(const std::filesystem::path& local_app_data) {
  return local_app_data / "orv2-port" / "cache";
}

std::expected<std::filesystem::path, std::string> vanilla_cache_dir(
    const std::optional<std::filesystem::path>& local_app_data) {
  // With no folder to build from, the result is the error rather than a relative path.
  if (!local_app_data) return std::unexpected(std::string("Cannot find the vanilla cache directory"));
  return user_cache_dir(*local_app_data) / "vanilla";
}

std::expected<std::filesystem::path, std::string> vanilla_cache_dir() {
  return vanilla_cache_dir(platform::local_app_data_dir());
}

}  // namespace orv2::desktop::install
