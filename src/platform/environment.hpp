#pragma once

// The process's environment variables, read as paths: on Windows through the wide-character
// environment, so that a folder name outside the system's code page survives.

#include <filesystem>
#include <optional>
#include <string_view>

namespace orv2::platform {

// The variable's value as a path; none when it is unset or empty.
std::optional<std::filesystem::path> environment_path(std::string_view name);

}  // namespace orv2::platform
