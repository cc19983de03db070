#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv2::test {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view relative) const;

  // Writes a file (creating its folders) and returns its path.
  std::filesystem::path write(std::string_view relative, std::span<const std::uint8_t> bytes) const;
  std::filesystem::path write(std::string_view relative, std::string_view text) const;

 private:
  std::filesystem::path path_;
};

// Files are opened through the platform layer, never through a standard stream with a path:
// MinGW's streams turn a path into the ANSI code page, which cannot spell every name.

// The whole content of a file (at most 64 MiB), or an empty block when it cannot be read.
std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path);
std::string read_text(const std::filesystem::path& path);

// Writes a whole file, creating its folders; false when that fails.
bool write_bytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The system's own text for a file written into a folder that does not exist: "No such file or
// directory" on POSIX systems, "Path not found" (or its translation) on Windows.
std::string missing_folder_message();

// Runs with the process's working folder changed, restoring it afterwards.
class ScopedWorkingDir {
 public:
  explicit ScopedWorkingDir(const std::filesystem::path& folder);
  ~ScopedWorkingDir();
  ScopedWorkingDir(const ScopedWorkingDir&) = delete;
  ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace orv2::test
