/*
 * Answers the file_status questions on POSIX with lstat and readdir, so a link is reported as a
 * link. kind_of_mode turns a mode into an EntryKind for status_without_following and for listing
 * entries whose type readdir leaves unknown. DirectoryStream closes the stream on each return from
 * list_directory. Names keep the system's bytes unchanged.
 */
#ifndef _WIN32

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/file_status.hpp"

namespace orv2::platform {
namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

EntryKind kind_of_mode(mode_t mode) {
  if (S_ISLNK(mode)) return EntryKind::Link;
  if (S_ISDIR(mode)) return EntryKind::Directory;
  if (S_ISREG(mode)) return EntryKind::File;
  return EntryKind::Other;
}

// A closed directory stream on every way out.
struct DirectoryStream {
  DIR* dir;
  ~DirectoryStream() {
    if (dir != nullptr) ::closedir(dir);
  }
};

}  // namespace

std::expected<EntryStatus, std::error_code> status_without_following(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::unexpected(last_error());
  // For a link, lstat's size is the length of the stored target, not the size of what it names.
  return EntryStatus{kind_of_mode(info.st_mode), static_cast<std::uint64_t>(info.st_size)};
}

std::expected<std::vector<DirectoryEntry>, std::error_code> list_directory(
    const std::filesystem::path& folder) {
  DirectoryStream stream{::opendir(folder.c_str())};
  if (stream.dir == nullptr) return std::unexpected(last_error());
  std::vector<DirectoryEntry> entries;
  for (;;) {
    // readdir returns null both at the end and on failure; only errno, cleared first, tells the
    // two apart.
    errno = 0;
    const dirent* entry = ::readdir(stream.dir);
    if (entry == nullptr) {
      if (errno != 0) return std::unexpected(last_error());
      return entries;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    EntryKind kind = EntryKind::Other;
    switch (entry->d_type) {
      case DT_LNK:
        kind = EntryKind::Link;
        break;
      case DT_DIR:
        kind = EntryKind::Directory;
        break;
      case DT_REG:
        kind = EntryKind::File;
        break;
      case DT_UNKNOWN: {
        // Some file systems leave the type to a separate look.
        struct stat info {};
        // The lookup is relative to the open folder and does not follow a link, so a link still
        // comes out as Link.
        if (::fstatat(::dirfd(stream.dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
          return std::unexpected(last_error());
        }
        kind = kind_of_mode(info.st_mode);
        break;
      }
      // Pipes, sockets, devices and any other reported type stay Other.
      default:
        break;
    }
    entries.push_back({std::filesystem::path(entry->d_name), kind});
  }
}

std::string name_bytes(const std::filesystem::path& name) { return name.native(); }

}  // namespace orv2::platform

#endif
