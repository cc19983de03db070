#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <string>

#include <windows.h>

#include "platform/environment.hpp"

namespace orv2::platform {

std::optional<std::filesystem::path> environment_path(std::string_view name) {
  // Variable names are ASCII.
  const std::wstring wide(name.begin(), name.end());
  std::wstring value(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetEnvironmentVariableW(wide.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return std::nullopt;  // unset or empty
    if (length < value.size()) {
      value.resize(length);
      return std::filesystem::path(value);
    }
    value.resize(length);  // the size needed, with its terminator
  }
}

}  // namespace orv2::platform

#endif
