/*
 * Gives the colour cache its file steps. A staging folder gets a unique per-process name and is
 * owned by StagingDir, which deletes it and its contents unless it was renamed away first.
 * write_file_cancellable fills entry files, polling a CancelFlag through check_cancelled between
 * 64 KiB chunks. read_file_limited reads stored files back and refuses anything but a regular file
 * within a byte limit. Failures come back as VividError values.
 */
#include "vivid/cache_files.hpp"

#include <algorithm>
#include <atomic>

#include <fmt/format.h>

#include "platform/file.hpp"
#include "platform/file_status.hpp"

namespace orv2::vivid {
namespace {

// 64 KiB: the most written between two cancellation checks, so a cancel waits for at most one such
// write.
constexpr std::size_t kWriteChunk = 0x10000;

// Every staging name tried by this process takes the next value, so two jobs never try the same.
std::atomic<std::uint64_t>& staging_counter() {
  static std::atomic<std::uint64_t> counter{0};
  return counter;
}

}  // namespace

VividResult<void> check_cancelled(const CancelFlag& cancel) {
  if (cancel.is_cancelled()) return std::unexpected(VividError::Cancelled{});
  return {};
}

// Deletes the folder this guard already holds before taking the other's, and clears the other so
// only one guard deletes the new one; the self check stops a self-move from deleting its own
// folder.
StagingDir& StagingDir::operator=(StagingDir&& other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

// Errors are dropped because this runs from the destructor; a folder renamed into place leaves
// nothing at the path. Clearing the path makes a second call a no-op.
void StagingDir::remove() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  path_.clear();
}

VividResult<StagingDir> create_staging_dir(const std::filesystem::path& cache_root) {
  const std::uint64_t pid = platform::process_id();
  for (;;) {
    const auto name = fmt::format(".vivid-import-{}-{}", pid, staging_counter().fetch_add(1));
    std::filesystem::path path = cache_root / name;
    std::error_code error;
    // create_directory reports an existing folder as "not created" without an error; anything
    // else already there under the name fails with an error.
    if (std::filesystem::create_directory(path, error)) return StagingDir(std::move(path));
    // Only a taken name moves on to the next number; any other error, such as a missing cache
    // root, ends the loop.
    if (error && !platform::is_already_exists(error)) return std::unexpected(VividError::from_io(error));
  }
}

VividResult<std::vector<std::uint8_t>> read_file_limited(const std::filesystem::path& path,
                                                         std::uint64_t limit) {
  const auto status = platform::status_without_following(path);
  if (!status) return std::unexpected(VividError::from_io(status.error()));
  // An oversized file is refused here by its reported size, before it is opened, with the same
  // error as a non-regular one.
  if (status->kind != platform::EntryKind::File || status->size > limit) {
    return std::unexpected(VividError::invalid_bundle("cache file is not regular or exceeds size limit"));
  }
  auto file = platform::InputFile::open(path);
  if (!file) return std::unexpected(VividError::from_io(file.error()));
  // One byte past the limit shows a file that grew since its size was looked at.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(status->size, limit) + 1));
  std::size_t filled = 0;
  for (;;) {
    // With a reported size of 0 and a limit of 16 the buffer grows 1, 2, 4, 8, 16, 17; once the
    // 17th byte is filled, the next pass sees 17 > 16 and fails.
    if (filled == bytes.size()) {
      if (filled > limit) return std::unexpected(VividError::invalid_bundle("cache file exceeds size limit"));
      bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit + 1, bytes.size() * 2)));
    }
    const auto n = file->read_some(std::span(bytes).subspan(filled));
    if (!n) return std::unexpected(VividError::from_io(n.error()));
    // A zero-byte read is end of file; a short read just goes round again.
    if (*n == 0) break;
    filled += *n;
  }
  if (filled > limit) return std::unexpected(VividError::invalid_bundle("cache file exceeds size limit"));
  // Drops the unused last byte, e.g. 4096 bytes kept from a 4097-byte buffer.
  bytes.resize(filled);
  return bytes;
}

VividResult<void> write_file_cancellable(const std::filesystem::path& path,
                                         std::span<const std::uint8_t> bytes, const CancelFlag& cancel) {
  auto file = platform::NewFile::create(path);
  if (!file) return std::unexpected(VividError::from_io(file.error()));
  while (!bytes.empty()) {
    // A set flag stops the write before the next chunk; chunks already written stay in the file.
    if (auto go_on = check_cancelled(cancel); !go_on) return go_on;
    const auto chunk = bytes.first(std::min(bytes.size(), kWriteChunk));
    if (const auto error = file->write_all(chunk)) return std::unexpected(VividError::from_io(error));
    bytes = bytes.subspan(chunk.size());
  }
  if (const auto error = file->flush_to_storage()) return std::unexpected(VividError::from_io(error));
  // Checked again after the flush, so an empty input or a cancel during the last chunk still
  // reports Cancelled.
  if (auto go_on = check_cancelled(cancel); !go_on) return go_on;
  if (const auto error = file->close()) return std::unexpected(VividError::from_io(error));
  return {};
}

}  // namespace orv2::vivid
