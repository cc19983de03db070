#pragma once

// Paths and UTF-8 text: every path the program shows or stores is UTF-8, whatever the system's
// own narrow encoding.

#include <filesystem>
#include <string>
#include <string_view>

namespace orv2::platform {

inline std::filesystem::path path_from_utf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string path_to_utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace orv2::platform
