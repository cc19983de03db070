/*
 * Checks the file_status functions against real entries made in a temporary folder. It covers
 * kinds and sizes from status_without_following, links reported without being followed, listings
 * without dot entries, an InputFile read in pieces, and, on Windows, the conversion of UTF-16
 * names to bytes. Listings are sorted before they are compared, because list_directory keeps
 * whatever order the file system gives.
 */
#include "platform/file_status.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::platform {
namespace {

namespace fs = std::filesystem;

TEST(FileStatus, KindsAndSizes) {
  test::TempDir dir;
  dir.write("file.bin", "12345");
  dir.write("folder/inner.txt", "");
  struct Case {
    const char* name;
    EntryKind kind;
    std::uint64_t size;
  };
  // "12345" is five bytes, so size 5. The empty file inside a folder checks that a size of 0 is
  // reported and that a nested path works.
  const Case cases[] = {{"file.bin", EntryKind::File, 5}, {"folder/inner.txt", EntryKind::File, 0}};
  for (const auto& c : cases) {
    const auto status = status_without_following(dir / c.name);
    ASSERT_TRUE(status.has_value()) << c.name << ": " << status.error().message();
    EXPECT_EQ(status->kind, c.kind) << c.name;
    EXPECT_EQ(status->size, c.size) << c.name;
  }
  const auto folder = status_without_following(dir / "folder");
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(folder->kind, EntryKind::Directory);
  const auto missing = status_without_following(dir / "missing");
  ASSERT_FALSE(missing.has_value());
  // A missing entry must fail with an error that is_not_found accepts, not with some other code.
  EXPECT_TRUE(is_not_found(missing.error())) << missing.error().message();
}

// A link is a link whatever it stands for, and whether or not that exists.
TEST(FileStatus, LinksAreNotFollowed) {
  test::TempDir dir;
  dir.write("target/file.bin", "x");
  struct Case {
    const char* name;
    fs::path target;
    bool folder;
  };
  // The dangling link names "gone", which is never created, so a followed lookup would fail where
  // lstat succeeds.
  const Case cases[] = {
      {"to_file", dir / "target/file.bin", false},
      {"to_folder", dir / "target", true},
      {"dangling", dir / "gone", false},
  };
  for (const auto& c : cases) {
    std::error_code error;
    if (c.folder) {
      fs::create_directory_symlink(c.target, dir / c.name, error);
    } else {
      fs::create_symlink(c.target, dir / c.name, error);
    }
    // Where the system refuses to create links, the whole test is skipped; GTEST_SKIP returns from
    // the test body.
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
    const auto status = status_without_following(dir / c.name);
    ASSERT_TRUE(status.has_value()) << c.name << ": " << status.error().message();
    EXPECT_EQ(status->kind, EntryKind::Link) << c.name;
  }
  auto entries = list_directory(dir.path());
  ASSERT_TRUE(entries.has_value());
  std::vector<std::pair<std::string, EntryKind>> seen;
  for (const auto& entry : *entries) seen.emplace_back(name_bytes(entry.name), entry.kind);
  // Pairs sort by name bytes first, so the expected list is in byte order.
  std::sort(seen.begin(), seen.end());
  // "target" is the real folder and stays Directory. Every link is Link, whether it names a file,
  // a folder or nothing.
  const std::vector<std::pair<std::string, EntryKind>> expected = {{"dangling", EntryKind::Link},
                                                                   {"target", EntryKind::Directory},
                                                                   {"to_file", EntryKind::Link},
                                                                   {"to_folder", EntryKind::Link}};
  EXPECT_EQ(seen, expected);
}

TEST(FileStatus, ListingLeavesOutDotEntries) {
  test::TempDir dir;
  dir.write("b.txt", "");
  dir.write("a/c.txt", "");
  // A name with non-ASCII bytes must come back from the listing byte for byte.
  dir.write("\xC3\xA9t\xC3\xA9.json", "");
  auto entries = list_directory(dir.path());
  ASSERT_TRUE(entries.has_value()) << entries.error().message();
  std::vector<std::pair<std::string, EntryKind>> seen;
  for (const auto& entry : *entries) seen.emplace_back(name_bytes(entry.name), entry.kind);
  std::sort(seen.begin(), seen.end());
  const std::vector<std::pair<std::string, EntryKind>> expected = {
      {"a", EntryKind::Directory}, {"b.txt", EntryKind::File}, {"\xC3\xA9t\xC3\xA9.json", EntryKind::File}};
  EXPECT_EQ(seen, expected);

  // Listing a regular file fails rather than giving an empty list.
  auto empty = list_directory(dir / "a/c.txt");
  EXPECT_FALSE(empty.has_value()) << "a file is no folder";
  auto missing = list_directory(dir / "missing");
  ASSERT_FALSE(missing.has_value());
  EXPECT_TRUE(is_not_found(missing.error())) << missing.error().message();
}

TEST(FileStatus, InputFileReadsInPieces) {
  test::TempDir dir;
  const auto path = dir.write("data.bin", std::string(10, 'z'));
  auto file = InputFile::open(path);
  ASSERT_TRUE(file.has_value());
  std::vector<std::uint8_t> buffer(4);
  std::vector<std::size_t> pieces;
  for (;;) {
    const auto n = file->read_some(buffer);
    ASSERT_TRUE(n.has_value());
    if (*n == 0) break;
    pieces.push_back(*n);
  }
  // Ten bytes through a four-byte buffer arrive as 4, 4 and 2; a read of 0 marks the end.
  EXPECT_EQ(pieces, (std::vector<std::size_t>{4, 4, 2}));
  InputFile moved = std::move(*file);
  // The moved-to file keeps the position at the end, so the next read gives 0. value_or(99) makes
  // a failed read show as 99 instead of passing.
  EXPECT_EQ(moved.read_some(buffer).value_or(99), 0u);
  EXPECT_FALSE(InputFile::open(dir / "missing").has_value());
}

#ifdef _WIN32
// UTF-16 names become UTF-8; an unpaired surrogate is kept as a sequence no UTF-8 check accepts.
TEST(FileStatus, WindowsNamesAsBytes) {
  EXPECT_EQ(name_bytes(fs::path(L"\u00e9t\u00e9")), "\xC3\xA9t\xC3\xA9");
  // The pair 0xD83C 0xDFAE combines to 0x10000 + (0x3C << 10) + 0x3AE = 0x1F3AE, which takes the
  // four-byte form.
  EXPECT_EQ(name_bytes(fs::path(std::wstring{L'a', wchar_t(0xD83C), wchar_t(0xDFAE)})), "a\xF0\x9F\x8E\xAE");
  // A lone high surrogate takes the three-byte form: 0xE0|0xD, 0x80|0x20, 0x80|0, giving ED A0 80.
  EXPECT_EQ(name_bytes(fs::path(std::wstring{wchar_t(0xD800), L'b'})),
            "\xED\xA0\x80"
            "b");
}
#endif

}  // namespace
}  // namespace orv2::platform
