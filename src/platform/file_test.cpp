/*
 * Exercises the file layer only through its public calls: exclusive creation, bounded whole-file
 * and start-of-file reads, whole-file writes, replacing and non-replacing moves, link detection
 * and error classification. Most tests build their fixtures in a test::TempDir. They then check
 * both the returned error_code or std::expected and what is left on disk. A failure is a truthy
 * error code, so ASSERT_FALSE on a call means the call succeeded. Blocks guarded by _WIN32 cover
 * case-blind names and drive-letter paths, and the named-pipe test runs only on other systems.
 */
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::platform {
namespace {

// 1u << 20 is 1,048,576 bytes, and every fixture here stays under it, so reads meant to succeed
// are never refused as TooLarge.
constexpr std::uint64_t kTestLimit = 1u << 20;

// The i / 256 term shifts each 256-byte block, so blocks differ and a misplaced or dropped piece
// shows up as a mismatch; for i = 300 the byte is (2100 + 1) mod 256 = 53.
std::vector<std::uint8_t> pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  return bytes;
}

// The id must be nonzero and the same on every call.
TEST(PlatformFile, ProcessIdIsStable) {
  EXPECT_NE(process_id(), 0u);
  EXPECT_EQ(process_id(), process_id());
}

TEST(PlatformFile, WritesAndReadsBackMoreThanOneChunk) {
  test::TempDir dir;
  // 200,000 bytes spans several read pieces yet stays under kTestLimit, so the whole pattern must
  // come back intact.
  const auto bytes = pattern(200'000);
  auto file = NewFile::create(dir / "big.bin");
  ASSERT_TRUE(file);
  ASSERT_FALSE(file->write_all(bytes));
  ASSERT_FALSE(file->flush_to_storage());
  ASSERT_FALSE(file->close());
  // The first close marks the file closed, so the second has nothing to release and reports no
  // error.
  EXPECT_FALSE(file->close()) << "closing twice is harmless";
  const auto back = read_file(dir / "big.bin", kTestLimit);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, bytes);

  // A file created and closed without any write must read back as an empty vector, not as a
  // failure.
  auto empty = NewFile::create(dir / "empty.bin");
  ASSERT_TRUE(empty);
  ASSERT_FALSE(empty->close());
  const auto nothing = read_file(dir / "empty.bin", kTestLimit);
  ASSERT_TRUE(nothing);
  EXPECT_TRUE(nothing->empty());
}

// A handle still open keeps a file from being removed or replaced on Windows, so every way a
// NewFile lets go of its handle must really close it.
TEST(PlatformFile, MovedAndDestroyedFilesReleaseTheirHandles) {
  test::TempDir dir;
  {
    auto first = NewFile::create(dir / "first.tmp");
    auto second = NewFile::create(dir / "second.tmp");
    ASSERT_TRUE(first && second);
    *first = std::move(*second);  // closes first.tmp
    std::error_code error;
    // Removal succeeds only if the move assignment really closed first.tmp's handle before taking
    // second.tmp's.
    EXPECT_TRUE(std::filesystem::remove(dir / "first.tmp", error)) << error.message();
    // Move construction takes second.tmp's handle out of *first, leaving it empty, so only moved's
    // destructor closes it.
    NewFile moved(std::move(*first));
    EXPECT_FALSE(moved.write_all(pattern(10)));
  }
  std::error_code error;
  // After the scope, moved's destructor must have closed second.tmp for this removal to succeed.
  EXPECT_TRUE(std::filesystem::remove(dir / "second.tmp", error)) << error.message();
}

TEST(PlatformFile, FailuresAreToldApart) {
  test::TempDir dir;
  dir.write("folder/inside.txt", "kept");
  dir.write("file.txt", "text");
  // Each case records the error one call produced and which classifier should recognise it; a case
  // with both flags false must still be a failure.
  struct Case {
    const char* what;
    std::error_code error;
    bool not_found;
    bool already_exists;
  };
  // Both lambdas reduce the result to an error_code that is empty on success, so an unexpected
  // success fails EXPECT_TRUE below instead of being classified.
  const auto create_error = [](const std::filesystem::path& path) {
    auto file = NewFile::create(path);
    return file ? std::error_code{} : file.error();
  };
  const auto read_error = [](const std::filesystem::path& path) {
    auto bytes = read_file(path, kTestLimit);
    return bytes ? std::error_code{} : bytes.error();
  };
  // Creating over a folder counts as already existing, while reading a folder or replacing one is
  // some other failure.
  const Case cases[] = {
      {"create in a missing folder", create_error(dir / "missing/new.txt"), true, false},
      {"create over a file", create_error(dir / "file.txt"), false, true},
      {"create over a folder", create_error(dir / "folder"), false, true},
      {"read a missing file", read_error(dir / "absent.txt"), true, false},
      {"read in a missing folder", read_error(dir / "missing/absent.txt"), true, false},
      {"read a folder", read_error(dir / "folder"), false, false},
      {"replace from a missing file", replace_file(dir / "absent.txt", dir / "file.txt"), true, false},
      {"replace a folder", replace_file(dir / "file.txt", dir / "folder"), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(c.error) << c.what;
    EXPECT_EQ(is_not_found(c.error), c.not_found) << c.what << ": " << c.error.message();
    EXPECT_EQ(is_already_exists(c.error), c.already_exists) << c.what << ": " << c.error.message();
  }
  // Nothing was lost on the way.
  EXPECT_EQ(test::read_text(dir / "file.txt"), "text");
  EXPECT_EQ(test::read_text(dir / "folder/inside.txt"), "kept");
  // No failed create or read may have made the missing folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(PlatformFile, BoundedReadsTakeRegularFilesUpToTheirLimit) {
  test::TempDir dir;
  dir.write("five.bin", "12345");
  dir.write("folder/inside.txt", "x");
  struct Case {
    const char* what;
    std::filesystem::path path;
    std::uint64_t limit;
    bool whole_file;                  // true: read_file, false: read_file_start
    std::optional<std::string> text;  // what is read, or none when the read fails...
    std::optional<ReadError> refused;  // ...with this refusal (none: the system's own error)
  };
  // A zero limit refuses even a five-byte file and a limit equal to the size still reads it, while
  // read_file_start cuts at the limit instead of refusing.
  const std::vector<Case> cases = {
      {"under the limit", dir / "five.bin", 6, true, "12345", {}},
      {"at the limit", dir / "five.bin", 5, true, "12345", {}},
      {"past the limit", dir / "five.bin", 4, true, {}, ReadError::TooLarge},
      {"empty limit", dir / "five.bin", 0, true, {}, ReadError::TooLarge},
      {"the start of a longer file", dir / "five.bin", 3, false, "123", {}},
      {"the start of a shorter file", dir / "five.bin", 9, false, "12345", {}},
      {"a folder", dir / "folder", 100, true, {}, ReadError::NotARegularFile},
      {"a missing file", dir / "absent.bin", 100, true, {}, {}},
#ifdef _WIN32
      {"the null device", "NUL", 100, true, {}, ReadError::NotARegularFile},
#else
      {"an endless device", "/dev/zero", 100, true, {}, ReadError::NotARegularFile},
      {"the start of an endless device", "/dev/zero", 100, false, {}, ReadError::NotARegularFile},
#endif
  };
  for (const auto& c : cases) {
    // Each case picks the call it names; both calls take the same path and limit.
    const auto bytes = c.whole_file ? read_file(c.path, c.limit) : read_file_start(c.path, c.limit);
    // Success or failure must match the case before the contents or the error are compared.
    ASSERT_EQ(bytes.has_value(), c.text.has_value()) << c.what;
    if (bytes) {
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *c.text) << c.what;
    } else if (c.refused) {
      EXPECT_EQ(bytes.error(), *c.refused) << c.what << ": " << bytes.error().message();
    } else {
      // With no expected refusal, as for a missing file, the error must come from the system and
      // not from read_error_category.
      EXPECT_NE(bytes.error().category(), read_error_category()) << c.what;
    }
  }
}

TEST(PlatformFile, ReadRefusalsSayWhy) {
  // The TooLarge message quotes the limit passed in, here 1048576; errors outside ReadError come
  // back as their own message.
  EXPECT_EQ(read_error_message(make_error_code(ReadError::TooLarge), 1048576), "file is larger than 1048576 bytes");
  EXPECT_EQ(read_error_message(make_error_code(ReadError::NotARegularFile), 1048576), "not a regular file");
  const auto denied = std::make_error_code(std::errc::permission_denied);
  EXPECT_EQ(read_error_message(denied, 10), denied.message());
}

#ifndef _WIN32

// A named pipe with no writer: opening it for reading the usual way would wait for ever.
TEST(PlatformFile, ANamedPipeIsRefusedWithoutWaiting) {
  test::TempDir dir;
  const auto pipe = dir / "settings.json";
  // mkfifo makes the pipe with owner read and write (0600) and no writer; the read must return
  // NotARegularFile instead of blocking.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const auto bytes = read_file(pipe, 1024);
  ASSERT_FALSE(bytes);
  EXPECT_EQ(bytes.error(), ReadError::NotARegularFile);
}

#endif

TEST(PlatformFile, ErrorsFromTheStandardLibraryAreToldApartToo) {
  // Generic std::errc codes must be recognised as well as native ones; a default error_code is
  // neither.
  EXPECT_TRUE(is_not_found(std::make_error_code(std::errc::no_such_file_or_directory)));
  EXPECT_TRUE(is_already_exists(std::make_error_code(std::errc::file_exists)));
  EXPECT_FALSE(is_not_found(std::make_error_code(std::errc::permission_denied)));
  EXPECT_FALSE(is_already_exists(std::make_error_code(std::errc::permission_denied)));
  EXPECT_FALSE(is_not_found(std::error_code{}));
}

TEST(PlatformFile, WholeFileWritesReplaceAndShortenExistingFiles) {
  test::TempDir dir;
  const auto path = dir / "f.bin";
  const std::uint8_t longer[] = {1, 2, 3, 4, 5};
  const std::uint8_t shorter[] = {9};
  // Writing one byte over five must shorten the file to that byte, not leave 9, 2, 3, 4, 5.
  ASSERT_FALSE(write_whole_file(path, longer));
  ASSERT_FALSE(write_whole_file(path, shorter));
  EXPECT_EQ(read_file(path, kTestLimit).value(), (std::vector<std::uint8_t>{9}));
  // An empty span leaves a zero-length file that still reads back.
  ASSERT_FALSE(write_whole_file(path, {}));
  EXPECT_TRUE(read_file(path, kTestLimit).value().empty());

  // A nonzero error_code is a failure, so EXPECT_TRUE here expects the write to fail.
  EXPECT_TRUE(write_whole_file(dir / "missing/f.bin", shorter)) << "no folders are created";
  std::filesystem::create_directory(dir / "folder");
  // Writing to a folder's name must fail and leave the folder in place.
  EXPECT_TRUE(write_whole_file(dir / "folder", shorter)) << "a folder is not replaced";
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

// A link is told apart from what it leads to, whether that is a folder, a file or nothing.
TEST(PlatformFile, LinksAreSeenWithoutFollowingThem) {
  test::TempDir dir;
  dir.write("folder/file.txt", "x");
  EXPECT_EQ(is_link(dir / "folder"), false);
  EXPECT_EQ(is_link(dir / "folder/file.txt"), false);
  // A missing name comes back as an error classified as not found, never as a plain false.
  EXPECT_TRUE(is_not_found(is_link(dir / "missing").error()));

  std::error_code error;
  std::filesystem::create_directory_symlink(dir / "folder", dir / "folder-link", error);
  // Where the system refuses to make links, the test is skipped rather than failed.
  if (error) GTEST_SKIP() << "links cannot be made here: " << error.message();
  std::filesystem::create_symlink(dir / "folder/file.txt", dir / "file-link", error);
  ASSERT_FALSE(error) << error.message();
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling-link", error);
  ASSERT_FALSE(error) << error.message();
  EXPECT_EQ(is_link(dir / "folder-link"), true);
  EXPECT_EQ(is_link(dir / "file-link"), true);
  EXPECT_EQ(is_link(dir / "dangling-link"), true);
  // The path passes through folder-link, but its final entry is a regular file, so the answer is
  // false.
  EXPECT_EQ(is_link(dir / "folder-link/file.txt"), false) << "only the last name is judged";
}

// The move never replaces: not even an empty folder, which a plain POSIX rename would swallow.
TEST(PlatformFile, MovesWithoutReplacingAnything) {
  test::TempDir dir;
  dir.write("from/inside.txt", "moved");
  std::filesystem::create_directory(dir / "empty");
  dir.write("full/kept.txt", "kept");
  dir.write("file.txt", "a file");
  struct Case {
    const char* target;
  };
  // Each occupied target (empty folder, full folder or file) must refuse the move and leave the
  // source where it was.
  for (const auto& c : {Case{"empty"}, Case{"full"}, Case{"file.txt"}}) {
    const auto error = move_without_replacing(dir / "from", dir / c.target);
    EXPECT_TRUE(error) << c.target;
    EXPECT_EQ(test::read_text(dir / "from/inside.txt"), "moved") << c.target;
  }
  // The refusal over an empty folder must be classified as already existing, and the folder must
  // stay empty.
  EXPECT_TRUE(is_already_exists(move_without_replacing(dir / "from", dir / "empty")));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "empty"));
  EXPECT_EQ(test::read_text(dir / "full/kept.txt"), "kept");
  EXPECT_EQ(test::read_text(dir / "file.txt"), "a file");

  // A free target takes the move; the source is then gone, so a second move reports not found.
  ASSERT_FALSE(move_without_replacing(dir / "from", dir / "to"));
  EXPECT_EQ(test::read_text(dir / "to/inside.txt"), "moved");
  EXPECT_FALSE(std::filesystem::exists(dir / "from"));
  EXPECT_TRUE(is_not_found(move_without_replacing(dir / "from", dir / "again")));
}

#ifdef _WIN32

// Names differ only in case: on Windows they are the same file, and replacing one replaces it.
TEST(PlatformFile, WindowsNamesIgnoreCase) {
  test::TempDir dir;
  dir.write("Save.SAV", "old");
  dir.write("new.tmp", "new");
  // save.sav names Save.SAV in another case, so new.tmp replaces it instead of adding a second
  // entry.
  ASSERT_FALSE(replace_file(dir / "new.tmp", dir / "save.sav"));
  std::vector<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  // Only one entry is left: new.tmp moved away and no second save file appeared.
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(test::read_text(dir / "SAVE.sav"), "new");
  // Exclusive creation still sees the file under yet another casing.
  EXPECT_TRUE(is_already_exists(NewFile::create(dir / "SAVE.SAV").error()));
}

TEST(PlatformFile, WindowsPathsWithBackslashesAndDriveLetters) {
  test::TempDir dir;
  dir.write("sub/f.txt", "through backslashes");
  // The path is built from the wide string with native backslashes, not through operator/.
  const std::filesystem::path native(dir.path().wstring() + L"\\sub\\f.txt");
  ASSERT_TRUE(native.has_root_name()) << native.string();  // the drive, "C:"
  const auto bytes = read_file(native, kTestLimit);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "through backslashes");
  // Replacing works with these native paths too, as the read through the usual form confirms.
  ASSERT_FALSE(replace_file(native, std::filesystem::path(dir.path().wstring() + L"\\sub\\g.txt")));
  EXPECT_EQ(test::read_text(dir / "sub/g.txt"), "through backslashes");
}

#endif

}  // namespace
}  // namespace orv2::platform
