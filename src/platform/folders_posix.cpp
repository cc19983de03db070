#ifndef _WIN32

#include <cstdlib>
#include <string_view>

#include "platform/folders.hpp"

namespace orv2::platform {
namespace {

// An XDG base folder: the variable when it holds an absolute path, else the fallback under HOME.
std::optional<std::filesystem::path> xdg_dir(const char* variable, std::string_view home_relative) {
  if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
    return std::filesystem::path(value);
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / home_relative;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> roaming_app_data_dir() { return xdg_dir("XDG_CONFIG_HOME", ".config"); }

std::optional<std::filesystem::path> local_app_data_dir() { return xdg_dir("XDG_DATA_HOME", ".local/share"); }

}  // namespace orv2::platform

#endif
