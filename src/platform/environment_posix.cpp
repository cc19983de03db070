/*
 * Outside Windows the variable is read with getenv; unset and empty both give no path.
 */
#ifndef _WIN32

#include <cstdlib>
#include <string>

#include "platform/environment.hpp"

namespace orv2::platform {

std::optional<std::filesystem::path> environment_path(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace orv2::platform

#endif
