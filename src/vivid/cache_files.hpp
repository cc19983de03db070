#pragma once

// The file primitives with which the colour cache builds and reads its entries: cancellation
// checks, staging folders, bounded reads and cancellable writes.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "vivid/cancel_flag.hpp"
#include "vivid/vivid_error.hpp"

namespace orv2::vivid {

// The size limit of a cache entry's "manifest.json" ("bundle.json" has kBundleJsonLimit).
inline constexpr std::uint64_t kManifestSizeLimit = 4096;

// Cancelled when the flag is set.
VividResult<void> check_cancelled(const CancelFlag& cancel);

// Owns a staging folder: removes it with everything in it when destroyed, ignoring failures
// (including a folder that is gone because it was moved into place under its entry's name).
class StagingDir {
 public:
  explicit StagingDir(std::filesystem::path path) : path_(std::move(path)) {}
  StagingDir(StagingDir&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  StagingDir& operator=(StagingDir&& other) noexcept;
  StagingDir(const StagingDir&) = delete;
  StagingDir& operator=(const StagingDir&) = delete;
  ~StagingDir() { remove(); }

  const std::filesystem::path& path() const { return path_; }

 private:
  void remove();
  std::filesystem::path path_;
};

// A new, empty folder ".vivid-import-<process id>-<n>" directly in the cache root (which must
// exist). The number comes from one counter per process; a name already taken, by this or an
// earlier process, is skipped.
VividResult<StagingDir> create_staging_dir(const std::filesystem::path& cache_root);

// A regular file's bytes, when it holds at most `limit` of them. Links, folders and other
// non-regular files are refused; never more than limit + 1 bytes are read.
VividResult<std::vector<std::uint8_t>> read_file_limited(const std::filesystem::path& path,
                                                         std::uint64_t limit);

// Creates the file (it must not exist), writes the bytes in chunks of at most 64 KiB, checking the
// flag before each, and flushes them to the disk. A partly written file stays where it is.
VividResult<void> write_file_cancellable(const std::filesystem::path& path,
                                         std::span<const std::uint8_t> bytes, const CancelFlag& cancel);

}  // namespace orv2::vivid
