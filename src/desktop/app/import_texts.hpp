#pragma once

// The import flow's texts shared by the places that report them.

#include <string>
#include <string_view>

#include <fmt/format.h>

namespace orv2::desktop::app {

inline constexpr std::string_view kRomImportCancelled = "ROM import cancelled.";
inline constexpr std::string_view kVividImportCancelled = "Vivid import cancelled; previous installation retained";

inline std::string settings_save_failure(std::string_view error) {
  return fmt::format("Settings could not be saved: {}", error);
}

}  // namespace orv2::desktop::app
