#include "runtime/atomic_write.hpp"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/file.hpp"
#include "platform/utf8_path.hpp"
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

// The process id in a temporary file name of `target` ("settings.4242-7.tmp" gives 4242), or none
// for any other name.
std::optional<std::uint64_t> temp_name_process(std::string_view name, std::string_view prefix) {
  constexpr std::string_view kSuffix = ".tmp";
  if (!name.starts_with(prefix) || !name.ends_with(kSuffix)) return std::nullopt;
  name = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
  const auto dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return std::nullopt;
  std::uint64_t id = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, id);
  if (error != std::errc{} || end != name.data() + dash) return std::nullopt;
  const std::string_view counter = name.substr(dash + 1);
  if (counter.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return id;
}

}  // namespace

void remove_dead_temp_files(const std::filesystem::path& target, std::uint64_t own_process) {
  // The name of any temporary file of `target` starts as the one for process 0, counter 0.
  const std::string sample = platform::path_to_utf8(atomic_temp_path(target, 0, 0).filename());
  const std::string prefix = sample.substr(0, sample.size() - std::string_view("0-0.tmp").size());
  const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  std::vector<std::filesystem::path> dead;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const auto id = temp_name_process(platform::path_to_utf8(it->path().filename()), prefix);
    // This process's own files may belong to a write still running on another thread; another
    // running process's, to its write. Only what a process that is gone left behind goes.
    if (id && *id != own_process && !platform::process_running(*id)) dead.push_back(it->path());
  }
  for (const auto& path : dead) remove_quietly(path);
}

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
  remove_dead_temp_files(target, pid);
  return {};
}

}  // namespace orv2::runtime
