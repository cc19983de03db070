#pragma once

// The per-user cache folder and what lies in it: the installed original image ("vanilla") and
// the colour cache ("vivid"), side by side in <local application data>/orv2-port/cache.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace orv2::desktop::install {

// <local>/orv2-port/cache for a per-user local application-data folder.
std::filesystem::path user_cache_dir(const std::filesystem::path& local_app_data);

// The installation folder "vanilla" of the cache folder under `local_app_data` (the platform's
// per-user local application-data folder when not given); without that folder "Cannot find the
// vanilla cache directory".
std::expected<std::filesystem::path, std::string> vanilla_cache_dir(
    const std::optional<std::filesystem::path>& local_app_data);
std::expected<std::filesystem::path, std::string> vanilla_cache_dir();

}  // namespace orv2::desktop::install
