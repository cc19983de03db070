#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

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

// The whole content of a file, or an empty block when it cannot be read.
std::string read_text(const std::filesystem::path& path);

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
