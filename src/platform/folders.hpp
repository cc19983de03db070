#pragma once

// The per-user folders of the desktop: where settings roam with the user, and where local data
// (saves, caches) stays on this machine.

#include <filesystem>
#include <optional>

namespace orv2::platform {

// Windows: the roaming application-data folder. Elsewhere: $XDG_CONFIG_HOME, else ~/.config.
std::optional<std::filesystem::path> roaming_app_data_dir();

// Windows: the local application-data folder. Elsewhere: $XDG_DATA_HOME, else ~/.local/share.
std::optional<std::filesystem::path> local_app_data_dir();

}  // namespace orv2::platform
