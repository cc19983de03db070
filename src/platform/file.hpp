#pragma once

// The operating system's file services that the standard library does not offer: creating a
// file only when new, flushing it to storage, replacing one file by another, and telling a link
// from what it leads to.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace orv2::platform {

// The id of the running process.
std::uint64_t process_id();

// Whether a process of that id is running now (one that cannot be asked about counts as running).
bool process_running(std::uint64_t id);

// A file opened for writing from its start. Closed when destroyed.
class NewFile {
 public:
  // A file that did not exist before: fails with std::errc::file_exists when one of that name
  // is there already.
  static std::expected<NewFile, std::error_code> create(const std::filesystem::path& path);
  // A new file, or an existing one emptied.
  static std::expected<NewFile, std::error_code> overwrite(const std::filesystem::path& path);

  NewFile(NewFile&& other) noexcept;
  NewFile& operator=(NewFile&& other) noexcept;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile();

  std::error_code write_all(std::span<const std::uint8_t> bytes);
  // Hands the written data to the storage device.
  std::error_code flush_to_storage();
  std::error_code close();

 private:
  explicit NewFile(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_ = -1;
};

// A file opened for reading. Closed when destroyed.
class InputFile {
 public:
  // A named pipe or device opens without waiting for a writer; reading it then simply ends.
  static std::expected<InputFile, std::error_code> open(const std::filesystem::path& path);

  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Reads up to `buffer.size()` bytes; 0 only at the end of the file.
  std::expected<std::size_t, std::error_code> read_some(std::span<std::uint8_t> buffer);

 private:
  explicit InputFile(std::intptr_t handle) : handle_(handle) {}
  void close();
  std::intptr_t handle_ = -1;
};

// Creates the file or empties an existing one, writes all bytes and closes it (no flush), through
// the system's wide-character calls on Windows like every other file access (for the importer's
// output, tools and tests; the program's own files go through the atomic write).
std::error_code write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Whether the path itself is a link: a symbolic link, or on Windows any reparse point that stands
// for another name (symbolic links, junctions, mount points). The path's own metadata is read; a
// link is never followed.
std::expected<bool, std::error_code> is_link(const std::filesystem::path& path);

// Failures of a read of an outside file that the system itself does not report.
enum class ReadError {
  NotARegularFile = 1,  // a folder, device, pipe or socket in the file's place
  TooLarge,             // more bytes than the reader takes
};
const std::error_category& read_error_category();
std::error_code make_error_code(ReadError error);

// The whole content of a regular file of at most `max_bytes` bytes. Nothing is read from anything
// else (a pipe would block, a device never ends), and no more than `max_bytes` + 1 bytes of a file
// that is longer or keeps growing: both fail with a ReadError.
std::expected<std::vector<std::uint8_t>, std::error_code> read_file(const std::filesystem::path& path,
                                                                    std::uint64_t max_bytes);

// The first `max_bytes` bytes of a regular file, or all of a shorter one: for readers that judge
// the length themselves (a cartridge image read one byte past its accepted size).
std::expected<std::vector<std::uint8_t>, std::error_code> read_file_start(const std::filesystem::path& path,
                                                                          std::uint64_t max_bytes);

// The text of a failed read for a user: the system's, or one that names the limit.
std::string read_error_message(std::error_code error, std::uint64_t max_bytes);

// Kinds of failure that callers tell apart, whatever the system's own codes.
bool is_not_found(std::error_code error);
bool is_already_exists(std::error_code error);

// Moves `from` over `to`, replacing an existing file, as one step.
std::error_code replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Gives a file or folder a new name in the same file system, as one step, only when nothing is
// there under that name: an existing file or folder, even an empty one, fails the move with an
// error that is_already_exists tells, and is left as it was.
std::error_code move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace orv2::platform

template <>
struct std::is_error_code_enum<orv2::platform::ReadError> : std::true_type {};
