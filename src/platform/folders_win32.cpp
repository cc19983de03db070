/*
 * Resolves the two per-user folders through the shell's known-folder lookup and returns none when
 * the lookup fails or gives no path.
 */
#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/folders.hpp"

namespace orv2::platform {
namespace {

std::optional<std::filesystem::path> known_folder(REFKNOWNFOLDERID id) {
  PWSTR raw = nullptr;
  std::optional<std::filesystem::path> out;
  // The buffer is freed with CoTaskMemFree on every path, including failure, where raw may still
  // be null.
  if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &raw)) && raw != nullptr) {
    out = std::filesystem::path(raw);
  }
  ::CoTaskMemFree(raw);
  return out;
}

}  // namespace

std::optional<std::filesystem::path> roaming_app_data_dir() { return known_folder(FOLDERID_RoamingAppData); }

std::optional<std::filesystem::path> local_app_data_dir() { return known_folder(FOLDERID_LocalAppData); }

}  // namespace orv2::platform

#endif
