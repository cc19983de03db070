#pragma once

// The in-app file browser, opened when the system's dialog gave no file.

#include <cstdint>
#include <filesystem>

namespace orv2::desktop::app {

// What the browser picks.
enum class FilePickerMode : std::uint8_t { OriginalRom, VividFile };

class FilePicker {
 public:
  // A browser on `start` (a folder, or a file whose folder is listed) for `mode`.
  static FilePicker open(const std::filesystem::path& start, FilePickerMode mode);

  FilePickerMode mode() const { return mode_; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  FilePickerMode mode_ = FilePickerMode::OriginalRom;
};

}  // namespace orv2::desktop::app
