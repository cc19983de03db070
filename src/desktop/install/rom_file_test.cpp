/*
 * Tests that read_rom_file cuts long files at kRomReadLimit, reads short ones whole, and fails
 * with text on a folder or a missing file.
 */
#include "desktop/install/rom_file.hpp"

#include <gtest/gtest.h>

#include "extract/rom_identity.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::desktop::install {
namespace {

TEST(ReadRomFile, LongerFilesStopOneBytePastTheAcceptedSize) {
  test::TempDir dir;
  // A file 100 bytes longer than 0x80000 is read as 0x80001 bytes, which is enough for
  // identification to call it too long.
  const auto path = dir.write("big.vq", std::vector<std::uint8_t>(0x80000 + 100, 0x11));
  const auto bytes = read_rom_file(path);
  ASSERT_TRUE(bytes) << bytes.error();
  EXPECT_EQ(bytes->size(), 0x80001u);
  EXPECT_EQ(extract::unsupported_rom_message(extract::identify_rom(*bytes)), "ROM is longer than the allow-list");

  const auto small = dir.write("small.vq", std::vector<std::uint8_t>(10, 0x22));
  EXPECT_EQ(read_rom_file(small), std::vector<std::uint8_t>(10, 0x22));
}

TEST(ReadRomFile, FolderAndMissingFileGiveTheSystemsText) {
  test::TempDir dir;
  EXPECT_FALSE(read_rom_file(dir.path()));
  const auto missing = read_rom_file(dir / "absent.vq");
  ASSERT_FALSE(missing);
  // The exact text comes from the system, so the test checks only that it is there.
  EXPECT_FALSE(missing.error().empty());
}

}  // namespace
}  // namespace orv2::desktop::install
