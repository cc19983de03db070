#include <gtest/gtest.h>

#include <string>

#include "platform/file.hpp"
#include "platform/folders.hpp"
#include "platform/sha256.hpp"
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

TEST(Platform, Utf8PathsRoundTrip) {
  test::TempDir dir;
  const std::string name = "caf\xC3\xA9 \xE2\x80\x94 save.sav";
  const auto path = dir.path() / path_from_utf8(name);
  dir.write(name, "x");
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(path_to_utf8(path.filename()), name);
}

}  // namespace
}  // namespace orv2::platform
