#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#ifdef __linux__
#include <sys/syscall.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "platform/file.hpp"

namespace orv2::platform {
namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

}  // namespace

std::uint64_t process_id() { return static_cast<std::uint64_t>(::getpid()); }

bool process_running(std::uint64_t id) {
  // 0 and negative ids name process groups to kill(), never one process.
  if (id == 0 || id > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) return false;
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

std::expected<NewFile, std::error_code> NewFile::create(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return std::unexpected(last_error());
  return NewFile(fd);
}

std::expected<NewFile, std::error_code> NewFile::overwrite(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return std::unexpected(last_error());
  return NewFile(fd);
}

NewFile::NewFile(NewFile&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

NewFile& NewFile::operator=(NewFile&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

NewFile::~NewFile() { close(); }

std::error_code NewFile::write_all(std::span<const std::uint8_t> bytes) {
  const int fd = static_cast<int>(handle_);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return {};
}

std::error_code NewFile::flush_to_storage() {
  if (::fsync(static_cast<int>(handle_)) != 0) return last_error();
  return {};
}

std::error_code NewFile::close() {
  if (handle_ < 0) return {};
  const int fd = static_cast<int>(handle_);
  handle_ = -1;
  if (::close(fd) != 0) return last_error();
  return {};
}

std::expected<InputFile, std::error_code> InputFile::open(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::unexpected(last_error());
  return InputFile(fd);
}

void InputFile::close() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

std::expected<std::size_t, std::error_code> InputFile::read_some(std::span<std::uint8_t> buffer) {
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(handle_), buffer.data(), buffer.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return std::unexpected(last_error());
  }
}

std::expected<std::vector<std::uint8_t>, std::error_code> read_file_start(const std::filesystem::path& path,
                                                                          std::uint64_t max_bytes) {
  // Without O_NONBLOCK the open of a pipe would wait for a writer; the type is judged before any read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::unexpected(last_error());
  struct stat info {};
  std::error_code refused;
  if (::fstat(fd, &info) != 0) {
    refused = last_error();
  } else if (!S_ISREG(info.st_mode)) {
    refused = make_error_code(ReadError::NotARegularFile);
  }
  if (refused) {
    ::close(fd);
    return std::unexpected(refused);
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), max_bytes)));
  std::uint8_t chunk[65536];
  while (bytes.size() < max_bytes) {
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, max_bytes - bytes.size()));
    const ssize_t n = ::read(fd, chunk, wanted);
    if (n < 0) {
      if (errno == EINTR) continue;
      const auto error = last_error();
      ::close(fd);
      return std::unexpected(error);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  return bytes;
}

std::expected<bool, std::error_code> is_link(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::unexpected(last_error());
  return S_ISLNK(info.st_mode);
}

bool is_not_found(std::error_code error) { return error == std::errc::no_such_file_or_directory; }

bool is_already_exists(std::error_code error) { return error == std::errc::file_exists; }

std::error_code replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return last_error();
  return {};
}

std::error_code move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef __linux__
  // rename() quietly replaces an empty folder; renameat2 with RENAME_NOREPLACE never replaces.
  // Called through syscall(): older C libraries have no wrapper for it.
  constexpr unsigned kRenameNoReplace = 1;  // RENAME_NOREPLACE of <linux/fs.h>
  if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), kRenameNoReplace) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return last_error();
  // A file system (or kernel) without the flag: fall through to the look-then-rename below.
#endif
  // Not one step here: a name taken between the look and the rename by an empty folder would be
  // replaced. Anything else there (a file, a folder with contents) still fails the rename.
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) return std::make_error_code(std::errc::file_exists);
  if (std::rename(from.c_str(), to.c_str()) != 0) return last_error();
  return {};
}

}  // namespace orv2::platform

#endif
