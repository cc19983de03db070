/*
 * Tests DirSource on a temporary folder: reading bytes and text by relative path, and telling
 * not-found apart from other failures. It checks that system messages name the file or the missing
 * folder and that non-regular and oversized files are refused. It also checks that invalid UTF-8
 * fails only as text and that AssetError keeps exactly its message.
 */
#include "runtime/dir_source.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/utf8_path.hpp"
#include "tests/support/system_text.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::runtime {
namespace {

TEST(DirSource, ReadsBytesAndTextByRelativePath) {
  test::TempDir dir;
  dir.write("levels/level01.manifest.json", "{}");
  const DirSource source(dir.path());
  const auto bytes = source.read("levels/level01.manifest.json");
  ASSERT_TRUE(bytes);
  // The two bytes come back unchanged; read_to_string below gives the same content as text.
  EXPECT_EQ(*bytes, (assets::Bytes{'{', '}'}));
  const auto text = source.read_to_string("levels/level01.manifest.json");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "{}");
}

TEST(DirSource, TellsAMissingFileApartFromOtherFailures) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "levels");
  const DirSource source(dir.path());
  const auto missing = source.read("cartridge_header.bin");
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().is_not_found());
  // The directory exists, so it fails as not a regular file rather than as not found.
  const auto folder = source.read("levels");
  ASSERT_FALSE(folder);
  EXPECT_FALSE(folder.error().is_not_found());
  EXPECT_FALSE(folder.error().message.empty());
}

// The system's text names what it is about: the file, or the asset folder when that is missing.
TEST(DirSource, SystemErrorsNameTheFileOrTheMissingFolder) {
  test::TempDir dir;
  const auto missing = DirSource(dir.path()).read("hud.json");
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().is_not_found());
  EXPECT_TRUE(test::names_path_with_system_text(
      missing.error().message, platform::path_to_utf8(dir / "hud.json"), "No such file or directory"));
  // dir/no-assets does not exist, so the message begins with that folder's path, not with
  // dir/no-assets/hud.json.
  const auto no_folder = DirSource(dir / "no-assets").read("hud.json");
  ASSERT_FALSE(no_folder);
  EXPECT_TRUE(no_folder.error().is_not_found());
  EXPECT_TRUE(test::names_path_with_system_text(
      no_folder.error().message, platform::path_to_utf8(dir / "no-assets"), "No such file or directory"));
}

// Only regular files are read, and none past the asset folder's limit; the refusal names the file.
TEST(DirSource, RefusesWhatIsNotARegularFileAndWhatIsTooLarge) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "levels");
  dir.write("huge.bin", "");
  // One byte past the limit is refused, while a file of exactly kAssetFileLimit bytes reads in
  // full, so the limit is inclusive.
  std::filesystem::resize_file(dir / "huge.bin", kAssetFileLimit + 1);
  dir.write("largest.bin", "");
  std::filesystem::resize_file(dir / "largest.bin", kAssetFileLimit);
#ifndef _WIN32
  // A named pipe is a second kind of non-regular file; this case is built only where mkfifo is
  // available.
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
#endif
  struct Case {
    const char* path;
    const char* message;  // none: it reads
  };
  const std::vector<Case> cases = {
      {"levels", "levels: not a regular file"},
      {"huge.bin", "huge.bin: file is larger than 16777216 bytes"},
      {"largest.bin", nullptr},
#ifndef _WIN32
      {"pipe.json", "pipe.json: not a regular file"},
#endif
  };
  const DirSource source(dir.path());
  for (const auto& c : cases) {
    const auto bytes = source.read(c.path);
    if (c.message == nullptr) {
      ASSERT_TRUE(bytes) << c.path << ": " << bytes.error().message;
      EXPECT_EQ(bytes->size(), kAssetFileLimit) << c.path;
      continue;
    }
    ASSERT_FALSE(bytes) << c.path;
    // Refusal messages begin with the relative path as given, not the full file path, and 16u <<
    // 20 prints as 16777216.
    EXPECT_EQ(bytes.error().message, c.message);
    EXPECT_FALSE(bytes.error().is_not_found()) << c.path;
    // read_to_string passes the read error through with the same message.
    const auto text = source.read_to_string(c.path);
    ASSERT_FALSE(text) << c.path;
    EXPECT_EQ(text.error().message, c.message);
  }
}

TEST(DirSource, InvalidUtf8FailsAsTextButReadsAsBytes) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"plain", true},
      {"caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80", true},
      {"\xFF", false},
      {"\xC3", false},              // cut short
      {"\xC0\xAF", false},          // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // past the last code point
      {"ok\x80", false},            // lone continuation
  };
  test::TempDir dir;
  const DirSource source(dir.path());
  for (const auto& c : cases) {
    // Each case rewrites the same file, so one folder serves the whole loop.
    dir.write("f.txt", c.bytes);
    const auto text = source.read_to_string("f.txt");
    EXPECT_EQ(text.has_value(), c.valid) << c.bytes;
    if (!text) {
      // Invalid UTF-8 is reported as invalid data, never as not found.
      EXPECT_TRUE(text.error().is_invalid_data());
      EXPECT_FALSE(text.error().is_not_found());
    }
    // Bytes read whatever their encoding.
    EXPECT_TRUE(source.read("f.txt"));
  }
}

TEST(AssetError, ShowsExactlyTheMessageItHolds) {
  const assets::AssetError made(
      assets::IoError::invalid_data("cartridge_header.bin must contain 24 bytes ($0134..=$014B)"));
  // The message is exactly the one given, with no prefix added.
  EXPECT_EQ(made.message(), "cartridge_header.bin must contain 24 bytes ($0134..=$014B)");
  EXPECT_FALSE(made.is_not_found());
  const assets::AssetError json(json::JsonError{"$.x: missing field \"y\""});
  EXPECT_EQ(json.message(), "$.x: missing field \"y\"");
  // An error built from a JSON error holds no I/O error.
  EXPECT_EQ(json.io(), nullptr);
  const assets::AssetError text(std::string("layout: expected 12288 bytes, got 5"));
  const assets::AssetError copy = text;
  // A copy keeps the message.
  EXPECT_EQ(copy.message(), "layout: expected 12288 bytes, got 5");
  const assets::AssetError missing(
      io_error_from_system(std::make_error_code(std::errc::no_such_file_or_directory)));
  // Not-found survives wrapping a system error in an AssetError.
  EXPECT_TRUE(assets::AssetError(missing).is_not_found());
}

}  // namespace
}  // namespace orv2::runtime
