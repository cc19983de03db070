#pragma once

// The system's open-file dialog: a title and one named filter of file extensions. On Windows the
// shell's own dialog; elsewhere zenity's file selection when zenity is on the PATH.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv2::platform {

struct FileDialogRequest {
  std::string title;                    // the dialog's title
  std::string filter_name;              // the filter's name as the dialog shows it
  std::vector<std::string> extensions;  // without the dot; matched in any letter case
};

// Blocks until the user has chosen a file or given up. None when the dialog was cancelled or
// closed, or when no dialog can be shown (no zenity), so the caller offers its own browser.
// Windows: call it on a thread of its own; it sets up the thread's COM itself.
std::optional<std::filesystem::path> run_native_file_dialog(const FileDialogRequest& request);

// A glob that matches "*.<extension>" in any letter case: "vq" gives "*.[vV][qQ]".
std::string any_case_glob(std::string_view extension);

// zenity's arguments after the program name: the file selection, its title and its one filter.
std::vector<std::string> zenity_arguments(const FileDialogRequest& request);

// The zenity dialog with zenity looked up in `search_path` (a PATH value, folders separated by
// ':'). Exit status 0 gives the printed path (without its final line feed); any other outcome,
// or no zenity in those folders, gives none. POSIX systems only: elsewhere always none.
std::optional<std::filesystem::path> run_zenity_file_dialog(const FileDialogRequest& request,
                                                            std::string_view search_path);

}  // namespace orv2::platform
