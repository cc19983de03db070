/*
 * Tests the cache's file steps against real folders under a temporary directory. The read cases
 * cover sizes around the limit, non-regular entries and a file that grows while being read. The
 * write cases cover chunk boundaries, cancellation and refusing an existing file. The staging
 * cases cover unique names, cleanup on scope exit, a folder renamed into place and skipping names
 * already taken.
 */
#include "vivid/cache_files.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/file.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::vivid {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes pattern(std::size_t size) {
  Bytes bytes(size);
  // Byte i and byte i + 256 always differ because the i / 251 term adds 1 or 2 between them, so a
  // chunk written to the wrong offset shows up.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + i / 251);
  return bytes;
}

// read_file_limited gives this same error both for a non-regular entry and for a file whose
// reported size is over the limit.
const VividError kNotRegular = VividError::invalid_bundle("cache file is not regular or exceeds size limit");

TEST(CacheFiles, CheckCancelledReadsTheSharedFlag) {
  const CancelFlag flag;
  // A copy of the flag sees a cancel made through the original, so the flag's state is shared
  // between copies.
  const CancelFlag copy = flag;
  EXPECT_TRUE(check_cancelled(copy).has_value());
  flag.cancel();
  const auto result = check_cancelled(copy);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), VividError(VividError::Cancelled{}));
}

TEST(CacheFiles, ReadLimitedTakesFilesUpToTheLimit) {
  test::TempDir dir;
  struct Case {
    const char* name;
    std::size_t size;
    std::uint64_t limit;
    bool read;
  };
  // Each case writes a file of the given size and reads it back. The 4097-byte file is refused by
  // its reported size before any reading. The empty file at limit 0 gets a one-byte buffer, and
  // its first read returns 0.
  const Case cases[] = {
      {"at the limit", 4096, 4096, true},
      {"one byte over", 4097, 4096, false},
      {"empty", 0, 4096, true},
      {"empty at limit 0", 0, 0, true},
      {"far under a large limit", 5000, 0x800000, true},
  };
  for (const auto& c : cases) {
    const auto path = dir.write(c.name, pattern(c.size));
    const auto bytes = read_file_limited(path, c.limit);
    if (c.read) {
      ASSERT_TRUE(bytes.has_value()) << c.name << ": " << bytes.error().message();
      EXPECT_EQ(*bytes, pattern(c.size)) << c.name;
    } else {
      ASSERT_FALSE(bytes.has_value()) << c.name;
      EXPECT_EQ(bytes.error(), kNotRegular) << c.name;
    }
  }
}

TEST(CacheFiles, ReadLimitedRefusesFoldersLinksAndMissingFiles) {
  test::TempDir dir;
  const auto target = dir.write("manifest.json", "{}");
  fs::create_directory(dir / "folder");
  auto folder = read_file_limited(dir / "folder", 4096);
  ASSERT_FALSE(folder.has_value());
  EXPECT_EQ(folder.error(), kNotRegular);

  // A missing path fails when its status is looked up, so it gives an I/O error rather than
  // kNotRegular.
  auto missing = read_file_limited(dir / "absent.json", 4096);
  ASSERT_FALSE(missing.has_value());
  ASSERT_NE(missing.error().get_if<VividError::Io>(), nullptr) << missing.error().message();

  std::error_code error;
  fs::create_symlink(target, dir / "link.json", error);
  // Systems that cannot make the link skip only the link check; the folder and missing-file checks
  // have already run.
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  auto link = read_file_limited(dir / "link.json", 4096);
  ASSERT_FALSE(link.has_value());
  EXPECT_EQ(link.error(), kNotRegular);
}

#ifdef __linux__
// The kernel's own files are regular files of size 0 whose reading gives text: a file that grew
// between the look at its size and the read.
TEST(CacheFiles, ReadLimitedStopsAFileThatGrows) {
  const fs::path status = "/proc/self/status";
  if (!fs::exists(status)) GTEST_SKIP() << "no /proc";
  // At limit 16 the buffer doubles from 1 up to 17 bytes. The 17th byte read exceeds the limit.
  const auto bytes = read_file_limited(status, 16);
  ASSERT_FALSE(bytes.has_value());
  EXPECT_EQ(bytes.error(), VividError::invalid_bundle("cache file exceeds size limit"));
  // The same file with a 1 MiB limit reads whole, so the failure above comes from the limit and
  // not from reading the file.
  const auto whole = read_file_limited(status, 1 << 20);
  ASSERT_TRUE(whole.has_value()) << whole.error().message();
  EXPECT_GT(whole->size(), 16u);
}
#endif

TEST(CacheFiles, WriteCancellableWritesEveryChunk) {
  test::TempDir dir;
  // Sizes around the 64 KiB chunk: one short chunk, exactly one chunk, one chunk plus one byte,
  // and two chunks plus one byte.
  const std::size_t sizes[] = {0, 1, 0xFFFF, 0x10000, 0x10001, 0x20001};
  for (const std::size_t size : sizes) {
    const auto path = dir / fmt::format("bundle-{}.json", size);
    const auto written = write_file_cancellable(path, pattern(size), CancelFlag{});
    ASSERT_TRUE(written.has_value()) << size << ": " << written.error().message();
    const auto back = platform::read_file(path, size);
    ASSERT_TRUE(back.has_value()) << size;
    EXPECT_EQ(*back, pattern(size)) << size;
  }
}

TEST(CacheFiles, WriteCancellableStopsOnASetFlag) {
  test::TempDir dir;
  CancelFlag cancel;
  cancel.cancel();
  // The 0x10001-byte write stops before its first chunk. The empty write has no chunk and is
  // stopped by the check after the flush. Both leave an empty file.
  for (const std::size_t size : {std::size_t{0}, std::size_t{0x10001}}) {
    const auto path = dir / fmt::format("cancelled-{}", size);
    const auto written = write_file_cancellable(path, pattern(size), cancel);
    ASSERT_FALSE(written.has_value()) << size;
    EXPECT_EQ(written.error(), VividError(VividError::Cancelled{})) << size;
    // The new file stays, empty, for its staging folder to take away.
    EXPECT_TRUE(fs::exists(path)) << size;
    EXPECT_EQ(fs::file_size(path), 0u) << size;
  }
}

TEST(CacheFiles, WriteCancellableNeverReplacesAFile) {
  test::TempDir dir;
  const auto path = dir.write("manifest.json", "old");
  // Creation fails on the existing file with an I/O error, and the old contents are untouched.
  const auto written = write_file_cancellable(path, pattern(10), CancelFlag{});
  ASSERT_FALSE(written.has_value());
  EXPECT_NE(written.error().get_if<VividError::Io>(), nullptr) << written.error().message();
  EXPECT_EQ(test::read_text(path), "old");
}

// The staging name's number, from ".vivid-import-<pid>-<n>".
std::uint64_t staging_number(const fs::path& path) {
  const std::string name = path.filename().string();
  const std::string prefix = fmt::format(".vivid-import-{}-", platform::process_id());
  EXPECT_TRUE(name.starts_with(prefix)) << name;
  // Everything after the "<pid>-" prefix must be digits, or std::stoull fails.
  return std::stoull(name.substr(prefix.size()));
}

TEST(CacheFiles, StagingFoldersAreNewAndGoAway) {
  test::TempDir root;
  fs::path first_path;
  {
    auto first = create_staging_dir(root.path());
    auto second = create_staging_dir(root.path());
    ASSERT_TRUE(first.has_value() && second.has_value());
    EXPECT_NE(first->path(), second->path());
    EXPECT_EQ(first->path().parent_path(), root.path());
    EXPECT_TRUE(fs::is_directory(first->path()));
    EXPECT_TRUE(fs::is_empty(first->path()));
    first_path = first->path();
    // A file in a subfolder shows that the guard removes a folder together with its contents, not
    // only an empty one.
    root.write(fs::relative(first_path / "sub" / "bundle.json", root.path()).string(), "x");
  }
  EXPECT_FALSE(fs::exists(first_path));
  EXPECT_TRUE(fs::is_empty(root.path()));
}

TEST(CacheFiles, StagingFolderMovedIntoPlaceLeavesNothingBehind) {
  test::TempDir root;
  {
    auto staging = create_staging_dir(root.path());
    ASSERT_TRUE(staging.has_value());
    root.write(fs::relative(staging->path() / "manifest.json", root.path()).string(), "{}");
    fs::rename(staging->path(), root / "entry");
    // The folder is gone from its staging path once renamed. The guard that now holds the path
    // finds nothing to delete, and the moved-from guard holds an empty path.
    StagingDir moved = std::move(*staging);  // the moved-from guard removes nothing
  }
  EXPECT_EQ(test::read_text(root / "entry/manifest.json"), "{}");
  // Only the renamed entry is left in the root.
  EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), fs::directory_iterator()), 1);
}

TEST(CacheFiles, StagingSkipsNamesLeftOver) {
  test::TempDir root;
  auto probe = create_staging_dir(root.path());
  ASSERT_TRUE(probe.has_value());
  // The counter is shared by the whole process, so the next call would take n + 1 if no other call
  // intervenes.
  const std::uint64_t n = staging_number(probe->path());
  // An earlier process with the same id left a folder and a file under the next two names.
  fs::create_directory(root / fmt::format(".vivid-import-{}-{}", platform::process_id(), n + 1));
  root.write(fmt::format(".vivid-import-{}-{}", platform::process_id(), n + 2), "left over");
  auto next = create_staging_dir(root.path());
  ASSERT_TRUE(next.has_value());
  // Both leftovers are skipped, a folder and a plain file alike, so the new folder takes n + 3.
  EXPECT_EQ(staging_number(next->path()), n + 3);
  EXPECT_TRUE(fs::is_empty(next->path()));
}

TEST(CacheFiles, StagingNeedsTheRoot) {
  test::TempDir dir;
  // Creating the folder fails with a non-"already exists" error, so the loop returns an I/O error
  // instead of trying further names.
  const auto staging = create_staging_dir(dir / "missing");
  ASSERT_FALSE(staging.has_value());
  EXPECT_NE(staging.error().get_if<VividError::Io>(), nullptr) << staging.error().message();
}

}  // namespace
}  // namespace orv2::vivid
