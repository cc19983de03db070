/*
 * Checks read_save_file on a temporary folder holding a normal save, files exactly at and one byte
 * over the limit, a folder, a missing file and, outside Windows, a named pipe, each under a .sav
 * name.
 */
#include "runtime/save_file.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"

namespace orv2::runtime {
namespace {

TEST(SaveFile, ReadsWhatTheHostJudgesAndRefusesTheRest) {
  test::TempDir dir;
  dir.write("default.sav", std::string(240, '\x5A'));
  // One byte past the limit must be refused, while limit.sav at exactly the limit reads in full.
  dir.write("grown.sav", std::string(kSaveFileLimit + 1, '\0'));
  dir.write("limit.sav", std::string(kSaveFileLimit, '\0'));
  std::filesystem::create_directories(dir / "folder.sav");
#ifndef _WIN32
  // Named pipes are made only where mkfifo exists, so the pipe case is listed only outside
  // Windows.
  ASSERT_EQ(::mkfifo((dir / "pipe.sav").c_str(), 0600), 0);
#endif
  struct Case {
    const char* name;
    std::size_t size;       // of what is read
    const char* message;    // none: it reads
    bool not_found = false;
  };
  const std::vector<Case> cases = {
      {"default.sav", 240, nullptr},
      {"limit.sav", kSaveFileLimit, nullptr},
      {"grown.sav", 0, "save file: file is larger than 65536 bytes"},
      {"folder.sav", 0, "save file: not a regular file"},
      {"absent.sav", 0, nullptr, true},
#ifndef _WIN32
      {"pipe.sav", 0, "save file: not a regular file"},
#endif
  };
  for (const auto& c : cases) {
    const auto bytes = read_save_file(dir / c.name);
    if (c.not_found) {
      ASSERT_FALSE(bytes) << c.name;
      EXPECT_TRUE(bytes.error().is_not_found()) << c.name;
    } else if (c.message != nullptr) {
      ASSERT_FALSE(bytes) << c.name;
      EXPECT_EQ(bytes.error().message, c.message);
      EXPECT_FALSE(bytes.error().is_not_found()) << c.name;
    } else {
      // gtest evaluates the streamed message only when the assertion fails, so bytes.error() is
      // never read from a success.
      ASSERT_TRUE(bytes) << c.name << ": " << bytes.error().message;
      EXPECT_EQ(bytes->size(), c.size) << c.name;
    }
  }
}

}  // namespace
}  // namespace orv2::runtime
