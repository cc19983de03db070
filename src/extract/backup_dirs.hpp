#pragma once

// The two folder helpers with which the installer drops or brings back the previous
// installation after the new one is in place.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace orv2::extract {

// Removes the backup folder with everything in it; any failure is ignored. None: nothing.
void remove_backup_dir(const std::optional<std::filesystem::path>& backup);

// Puts `backup` back as `installation`: the installation is first moved aside to its name with
// the extension "discarded" (removed afterwards), then the backup renamed into its place. With
// no backup the installation is only removed. A failed rename gives the system's text; failed
// removals are ignored.
std::expected<void, std::string> restore_backup_dir(const std::filesystem::path& installation,
                                                    const std::optional<std::filesystem::path>& backup);

}  // namespace orv2::extract
