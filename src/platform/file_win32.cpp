/*
 * Implements the file layer on Win32 through the wide-character calls only, so paths never pass
 * through the narrow code page. NewFile and InputFile keep their HANDLE as an intptr_t in handle_,
 * with -1 (INVALID_HANDLE_VALUE) for closed. Moves hand the value over and reset the source to -1,
 * so close and the destructors release each handle at most once. Failures come back as
 * system_category codes taken from GetLastError, which is_not_found and is_already_exists compare
 * against native constants.
 */
#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>

#include "platform/file.hpp"

namespace orv2::platform {
namespace {

// This must run right after the failing call, before any other Win32 call can overwrite the
// thread's last error.
std::error_code last_error() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

HANDLE as_handle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

}  // namespace

std::uint64_t process_id() { return static_cast<std::uint64_t>(::GetCurrentProcessId()); }

bool process_running(std::uint64_t id) {
  // Windows process ids are 32-bit DWORDs, so a larger id cannot name a running process.
  if (id > 0xFFFFFFFFu) return false;
  const HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
  // Only ERROR_INVALID_PARAMETER means there is no such process; any other refusal, such as access
  // denied, counts as running.
  if (h == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
  DWORD exit_code = 0;
  // If the exit code cannot be read, the process counts as running; otherwise STILL_ACTIVE means
  // it has not exited.
  const bool running = !::GetExitCodeProcess(h, &exit_code) || exit_code == STILL_ACTIVE;
  ::CloseHandle(h);
  return running;
}

std::expected<NewFile, std::error_code> NewFile::create(const std::filesystem::path& path) {
  // CREATE_NEW fails if the name exists, whatever kind of entry it is; share mode 0 keeps every
  // other opener out while the handle is held.
  const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::unexpected(last_error());
  return NewFile(reinterpret_cast<std::intptr_t>(h));
}

std::expected<NewFile, std::error_code> NewFile::overwrite(const std::filesystem::path& path) {
  // CREATE_ALWAYS truncates an existing file or creates a new one.
  const HANDLE h =
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::unexpected(last_error());
  return NewFile(reinterpret_cast<std::intptr_t>(h));
}

NewFile::NewFile(NewFile&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

NewFile& NewFile::operator=(NewFile&& other) noexcept {
  // Without this guard, self-assignment would close the very handle it is about to keep.
  if (this != &other) {
    // The current handle is closed first, so its file is released before the other handle is
    // taken.
    close();
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

NewFile::~NewFile() { close(); }

std::error_code NewFile::write_all(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    // Each WriteFile gets at most 1 GiB (0x40000000) so the length fits a DWORD; a 3 GiB span
    // takes three calls, and a short write just advances by the bytes written.
    const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(as_handle(handle_), bytes.data(), chunk, &written, nullptr)) return last_error();
    bytes = bytes.subspan(written);
  }
  return {};
}

std::error_code NewFile::flush_to_storage() {
  if (!::FlushFileBuffers(as_handle(handle_))) return last_error();
  return {};
}

std::error_code NewFile::close() {
  if (handle_ == -1) return {};
  const HANDLE h = as_handle(handle_);
  // The handle is marked closed before CloseHandle, so a failed close is not retried and a second
  // close returns an empty error.
  handle_ = -1;
  if (!::CloseHandle(h)) return last_error();
  return {};
}

std::expected<InputFile, std::error_code> InputFile::open(const std::filesystem::path& path) {
  // Other openers may keep reading and writing the file while it is open here.
  const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::unexpected(last_error());
  return InputFile(reinterpret_cast<std::intptr_t>(h));
}

void InputFile::close() {
  // Unlike NewFile::close, this reports nothing.
  if (handle_ != -1) ::CloseHandle(as_handle(handle_));
  handle_ = -1;
}

std::expected<std::size_t, std::error_code> InputFile::read_some(std::span<std::uint8_t> buffer) {
  // Does one read of at most 1 GiB; a synchronous ReadFile that returns 0 bytes marks the end of
  // the file.
  const DWORD chunk = buffer.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(buffer.size());
  DWORD n = 0;
  if (!::ReadFile(as_handle(handle_), buffer.data(), chunk, &n, nullptr)) return std::unexpected(last_error());
  return static_cast<std::size_t>(n);
}

std::expected<std::vector<std::uint8_t>, std::error_code> read_file_start(const std::filesystem::path& path,
                                                                          std::uint64_t max_bytes) {
  // Backup semantics open a folder too, so that it is refused as one rather than as access denied.
  const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::unexpected(last_error());
  // Pipes and character devices (NUL, CON, a serial port) are not files to read whole.
  BY_HANDLE_FILE_INFORMATION info{};
  // FILE_TYPE_DISK rules out pipes and character devices, and the directory attribute rules out
  // folders opened through backup semantics.
  const bool regular = ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info) &&
                       (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  if (!regular) {
    ::CloseHandle(h);
    return std::unexpected(make_error_code(ReadError::NotARegularFile));
  }
  std::vector<std::uint8_t> bytes;
  LARGE_INTEGER size{};
  // Reserves min(size, max_bytes) only as a hint; a failed or zero size skips the reserve, and the
  // loop still reads everything.
  if (::GetFileSizeEx(h, &size) && size.QuadPart > 0) {
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(size.QuadPart), max_bytes)));
  }
  std::uint8_t chunk[65536];
  // The loop stops at max_bytes or at end of file: with max_bytes 3 on a five-byte file, one read
  // of 3 ends it, and with 9 it reads 5 and then sees 0.
  while (bytes.size() < max_bytes) {
    const auto wanted = static_cast<DWORD>(std::min<std::uint64_t>(sizeof chunk, max_bytes - bytes.size()));
    DWORD n = 0;
    if (!::ReadFile(h, chunk, wanted, &n, nullptr)) {
      // The error is captured before CloseHandle, which could change the last error.
      const auto error = last_error();
      ::CloseHandle(h);
      return std::unexpected(error);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::CloseHandle(h);
  return bytes;
}

std::expected<bool, std::error_code> is_link(const std::filesystem::path& path) {
  // GetFileAttributesW reports the entry itself, so a link shows the reparse attribute even when
  // its target is missing.
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::unexpected(last_error());
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  // The reparse tag tells a name surrogate (link, junction, mount point) from other reparse
  // points, such as files kept by a cloud storage service, which are ordinary entries.
  WIN32_FIND_DATAW found{};
  // FindFirstFileW puts the reparse tag in dwReserved0 when the entry is a reparse point.
  const HANDLE search = ::FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::unexpected(last_error());
  ::FindClose(search);
  return IsReparseTagNameSurrogate(found.dwReserved0) != 0;
}

bool is_not_found(std::error_code error) {
  // Native codes are matched against Win32 constants; codes of other categories, such as std::errc
  // ones, are compared by condition.
  if (error.category() == std::system_category()) {
    return error.value() == ERROR_FILE_NOT_FOUND || error.value() == ERROR_PATH_NOT_FOUND;
  }
  return error == std::errc::no_such_file_or_directory;
}

bool is_already_exists(std::error_code error) {
  if (error.category() == std::system_category()) {
    // Both codes count, since different calls report one or the other for an occupied name.
    return error.value() == ERROR_FILE_EXISTS || error.value() == ERROR_ALREADY_EXISTS;
  }
  return error == std::errc::file_exists;
}

std::error_code replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Overwrites an existing target file, and MOVEFILE_WRITE_THROUGH makes the call return only
  // after the move is flushed to disk.
  if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return last_error();
  }
  return {};
}

std::error_code move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing target, file or folder, fails the move.
  if (::MoveFileExW(from.c_str(), to.c_str(), 0)) return {};
  const auto error = last_error();
  // A folder in the way may be reported as "access denied"; say what it is.
  if (error.value() == ERROR_ACCESS_DENIED && ::GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES) {
    return {ERROR_ALREADY_EXISTS, std::system_category()};
  }
  return error;
}

}  // namespace orv2::platform

#endif
