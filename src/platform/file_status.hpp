#pragma once

// What a path is, looked at without following links. A link is reported as a link, never as what
// it stands for: a symbolic link, and on Windows any reparse point that names another path (a
// junction, a mount point). Other reparse points, such as files kept in a cloud folder, are the
// files or folders they look like.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace orv2::platform {

enum class EntryKind : std::uint8_t {
  File,
  Directory,
  Link,
  Other,  // a named pipe, socket or device
};

struct EntryStatus {
  EntryKind kind = EntryKind::File;
  std::uint64_t size = 0;  // in bytes; meaningful for a file
};

std::expected<EntryStatus, std::error_code> status_without_following(const std::filesystem::path& path);

struct DirectoryEntry {
  std::filesystem::path name;  // one component
  EntryKind kind = EntryKind::File;
};

// The entries of a folder, "." and ".." left out, in the order the file system gives them.
std::expected<std::vector<DirectoryEntry>, std::error_code> list_directory(
    const std::filesystem::path& folder);

// A name's bytes as the system keeps it, for ordering and checking: the bytes themselves on
// POSIX; on Windows the UTF-16 name in UTF-8 with an unpaired surrogate encoded like any other
// code point, so that such a name is not valid UTF-8.
std::string name_bytes(const std::filesystem::path& name);

}  // namespace orv2::platform
