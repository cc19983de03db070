#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file.hpp"
#include "platform/folders.hpp"
#include "platform/digest.hpp"
#include "platform/utf8_path.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::platform {
namespace {

constexpr std::uint64_t kTestLimit = 1u << 20;

std::string hex(const Sha256Digest& digest) {
  std::string out;
  for (const auto b : digest) out += "0123456789abcdef"[b >> 4], out += "0123456789abcdef"[b & 15];
  return out;
}

TEST(Platform, Sha256KnownDigests) {
  const std::string abc = "abc";
  EXPECT_EQ(hex(sha256({})), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex(sha256(std::span(reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size()))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Platform, NewFileRefusesAnExistingName) {
  test::TempDir dir;
  const auto path = dir / "x.tmp";
  auto first = NewFile::create(path);
  ASSERT_TRUE(first);
  const std::uint8_t data[] = {1, 2, 3};
  EXPECT_FALSE(first->write_all(data));
  EXPECT_FALSE(first->flush_to_storage());
  EXPECT_FALSE(first->close());
  const auto second = NewFile::create(path);
  ASSERT_FALSE(second);
  EXPECT_TRUE(is_already_exists(second.error()));
  EXPECT_FALSE(is_not_found(second.error()));
  const auto bytes = read_file(path, kTestLimit);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(Platform, ReplaceFileAndMissingFiles) {
  test::TempDir dir;
  dir.write("a", "new");
  dir.write("b", "old");
  ASSERT_FALSE(replace_file(dir / "a", dir / "b"));
  EXPECT_EQ(test::read_text(dir / "b"), "new");
  EXPECT_FALSE(std::filesystem::exists(dir / "a"));
  const auto missing = read_file(dir / "a", kTestLimit);
  ASSERT_FALSE(missing);
  EXPECT_TRUE(is_not_found(missing.error()));
}

TEST(Platform, PerUserFoldersAreAbsolute) {
  for (const auto& folder : {roaming_app_data_dir(), local_app_data_dir()}) {
    if (folder) {
      EXPECT_TRUE(folder->is_absolute()) << folder->string();
    }
  }
}

// Names from outside the common Western code page too: on Windows every file access goes through
// the wide calls, never through the narrow code page.
TEST(Platform, Utf8PathsRoundTrip) {
  test::TempDir dir;
  const std::vector<std::string> names = {
      "caf\xC3\xA9 \xE2\x80\x94 save.sav",                                   // Latin, a dash
      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.json",               // Cyrillic
      "\xCE\x91\xCF\x81\xCF\x87\xCE\xB5\xCE\xAF\xCE\xBF/\xCE\xB8.bin",          // Greek, in a folder
      "\xF0\x9F\x8E\xAE \xF0\x9F\x98\x80.sav",                                // emoji, beyond 16 bits
  };
  for (const auto& name : names) {
    const std::vector<std::uint8_t> content(name.begin(), name.end());
    const auto path = dir / name;
    ASSERT_TRUE(test::write_bytes(path, content)) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << name;
    EXPECT_EQ(path_to_utf8(path.filename()), name.substr(name.find('/') + 1)) << name;
    const auto back = read_file(path, kTestLimit);
    ASSERT_TRUE(back) << name << ": " << back.error().message();
    EXPECT_EQ(*back, content) << name;
  }
  // What the folder lists is what was written.
  std::vector<std::string> listed;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) listed.push_back(path_to_utf8(entry.path().filename()));
  std::sort(listed.begin(), listed.end());
  std::vector<std::string> expected = {names[0], names[1], names[3], names[2].substr(0, names[2].find('/'))};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
}

#ifdef _WIN32

// The leg runs as a Windows machine in its usual setup does: with a legacy ANSI code page, in
// which the names above cannot be spelled, so that a narrow call with a path shows.
TEST(Platform, WindowsRunsWithALegacyAnsiCodePage) { EXPECT_NE(::GetACP(), static_cast<UINT>(CP_UTF8)); }

#endif

}  // namespace
}  // namespace orv2::platform
