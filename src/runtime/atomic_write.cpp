#include "runtime/atomic_write.hpp"

#include <fmt/format.h>

#include "platform/file.hpp"
#include "runtime/dir_source.hpp"

namespace orv2::runtime {
namespace {

// Every temporary name tried by this process takes the next value.
std::atomic<std::uint64_t>& temp_counter() {
  static std::atomic<std::uint64_t> counter{0};
  return counter;
}

void remove_quietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

std::filesystem::path atomic_temp_path(const std::filesystem::path& target, std::uint64_t process_id,
                                       std::uint64_t counter) {
  std::filesystem::path temp = target;
  // replace_extension keeps a leading dot as part of the stem, as wanted (".config" has none).
  temp.replace_extension(fmt::format("{}-{}.tmp", process_id, counter));
  return temp;
}

std::expected<void, assets::IoError> write_file_atomic(const std::filesystem::path& target,
                                                       std::span<const std::uint8_t> bytes) {
  if (const auto parent = target.parent_path(); !parent.empty()) {
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) return std::unexpected(io_error_from_system(error));
  }

  const std::uint64_t pid = platform::process_id();
  std::filesystem::path temp;
  std::expected<platform::NewFile, std::error_code> file = std::unexpected(std::error_code{});
  for (;;) {
    temp = atomic_temp_path(target, pid, temp_counter().fetch_add(1));
    file = platform::NewFile::create(temp);
    if (file) break;
    if (!platform::is_already_exists(file.error())) return std::unexpected(io_error_from_system(file.error()));
  }

  if (const auto error = file->write_all(bytes)) {
    file->close();
    remove_quietly(temp);
    return std::unexpected(io_error_from_system(error));
  }
  const auto flush_error = file->flush_to_storage();
  const auto close_error = file->close();
  if (flush_error || close_error) {
    remove_quietly(temp);
    return std::unexpected(io_error_from_system(flush_error ? flush_error : close_error));
  }
  if (const auto error = platform::replace_file(temp, target)) {
    remove_quietly(temp);
    return std::unexpected(io_error_from_system(error));
  }
  return {};
}

}  // namespace orv2::runtime
