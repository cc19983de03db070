/*
 * Answers the file_status questions on Windows from file attributes and reparse tags. kind_of
 * reports as Link only a reparse point whose tag is a name surrogate. It checks that before the
 * directory and device bits, so a junction to a folder is a Link. status_without_following needs a
 * one-item directory search to learn the tag. list_directory gets the tag with each found entry.
 * name_bytes turns UTF-16 names into UTF-8 bytes and keeps unpaired surrogates as three-byte
 * sequences.
 */
#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/file_status.hpp"

namespace orv2::platform {
namespace {

std::error_code last_error() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

// A reparse point whose tag marks it as standing for another name: symbolic links, junctions and
// mount points. Other tags (cloud placeholders, deduplicated files) are the item itself.
bool names_another_path(DWORD attributes, DWORD reparse_tag) {
  // Both tests are needed: the tag means nothing unless the reparse-point attribute is set.
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(reparse_tag);
}

EntryKind kind_of(DWORD attributes, DWORD reparse_tag) {
  if (names_another_path(attributes, reparse_tag)) return EntryKind::Link;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Directory;
  // Anything neither link, folder nor device counts as File.
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return EntryKind::Other;
  return EntryKind::File;
}

// Closes the search handle on every return; INVALID_HANDLE_VALUE marks a failed search.
struct FindHandle {
  HANDLE handle;
  ~FindHandle() {
    if (handle != INVALID_HANDLE_VALUE) ::FindClose(handle);
  }
};

}  // namespace

std::expected<EntryStatus, std::error_code> status_without_following(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
    return std::unexpected(last_error());
  DWORD reparse_tag = 0;
  // The tag stays 0 when the item is no reparse point, and kind_of then ignores it.
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // Only a directory search reports the tag of a reparse point without opening it.
    // A search names the item itself only without a separator at the end.
    std::wstring name = path.native();
    while (name.size() > 1 && (name.back() == L'\\' || name.back() == L'/')) name.pop_back();
    WIN32_FIND_DATAW found{};
    const FindHandle find{::FindFirstFileW(name.c_str(), &found)};
    if (find.handle == INVALID_HANDLE_VALUE) return std::unexpected(last_error());
    reparse_tag = found.dwReserved0;
  }
  // The size is two 32-bit halves: high 1, low 5 gives 4294967301.
  const std::uint64_t size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return EntryStatus{kind_of(data.dwFileAttributes, reparse_tag), size};
}

std::expected<std::vector<DirectoryEntry>, std::error_code> list_directory(
    const std::filesystem::path& folder) {
  WIN32_FIND_DATAW found{};
  // The pattern "*" under the folder matches every entry, "." and ".." included.
  const std::filesystem::path pattern = folder / L"*";
  // FindExInfoBasic leaves out short names, and the large-fetch flag asks for entries in bigger
  // batches.
  const FindHandle find{::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                           nullptr, FIND_FIRST_EX_LARGE_FETCH)};
  if (find.handle == INVALID_HANDLE_VALUE) return std::unexpected(last_error());
  std::vector<DirectoryEntry> entries;
  do {
    const std::wstring_view name = found.cFileName;
    // Inside do-while, continue still runs FindNextFileW, so skipping the dot entries does not end
    // the loop.
    if (name == L"." || name == L"..") continue;
    // dwReserved0 holds the reparse tag when the entry is a reparse point.
    entries.push_back({std::filesystem::path(name), kind_of(found.dwFileAttributes, found.dwReserved0)});
  } while (::FindNextFileW(find.handle, &found));
  // FindNextFileW fails both at the end and on error; only ERROR_NO_MORE_FILES is a complete
  // listing.
  if (::GetLastError() != ERROR_NO_MORE_FILES) return std::unexpected(last_error());
  return entries;
}

std::string name_bytes(const std::filesystem::path& name) {
  const std::wstring& wide = name.native();
  std::string out;
  // One byte per UTF-16 unit is the least the result can need; longer forms grow the string.
  out.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    std::uint32_t c = static_cast<std::uint16_t>(wide[i]);
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    // A high surrogate joins only a directly following low one. Otherwise either half is encoded
    // alone below as a three-byte sequence.
    if (high && i + 1 < wide.size()) {
      const std::uint32_t low = static_cast<std::uint16_t>(wide[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // Two bytes cover up to 11 bits: 0xE9 gives 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // Four bytes cover the 21 bits of a combined pair, from 0x10000 up.
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace orv2::platform

#endif
