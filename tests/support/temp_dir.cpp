/*
 * Provides a self-removing temporary folder, file helpers that go through the platform layer, and
 * a guard that switches the working folder for a scope. TempDir's writes go through write_bytes,
 * which creates missing parent folders before writing.
 */
#include "tests/support/temp_dir.hpp"

#include <atomic>
#include <chrono>
#include <random>
#include <string>

#include "platform/file.hpp"
#include "platform/utf8_path.hpp"

namespace orv2::test {

TempDir::TempDir() {
  std::random_device entropy;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("orv2-test-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
    // create_directory returns false when the name already exists, so a collision draws two new
    // random numbers; other failures throw.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::operator/(std::string_view relative) const {
  return path_ / platform::path_from_utf8(relative);
}

std::filesystem::path TempDir::write(std::string_view relative, std::span<const std::uint8_t> bytes) const {
  const auto target = *this / relative;
  write_bytes(target, bytes);
  return target;
}

std::filesystem::path TempDir::write(std::string_view relative, std::string_view text) const {
  return write(relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  constexpr std::uint64_t kLargestTestFile = 64u << 20;
  auto bytes = platform::read_file(path, kLargestTestFile);
  // A failed read and an empty file both give an empty vector.
  return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

std::string read_text(const std::filesystem::path& path) {
  const auto bytes = read_bytes(path);
  return std::string(bytes.begin(), bytes.end());
}

bool write_bytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  return !error && !platform::write_whole_file(path, bytes);
}

std::string missing_folder_message() {
  const TempDir dir;
  // The folder is fresh, so "absent" never exists; write_whole_file is called directly because
  // write_bytes would create that folder first.
  return platform::write_whole_file(dir / "absent" / "probe", {}).message();
}

ScopedWorkingDir::ScopedWorkingDir(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
  // The throwing overload is used here, so a folder that cannot be entered aborts construction and
  // the destructor never runs.
  std::filesystem::current_path(folder);
}

ScopedWorkingDir::~ScopedWorkingDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace orv2::test
