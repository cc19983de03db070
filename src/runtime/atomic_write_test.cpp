/*
 * Tests of the atomic file writer: how temporary names are formed, that a write replaces the
 * target and leaves no other file, that missing folders are created, that taken temporary names
 * are skipped, that the temporary files of dead processes are cleaned up, and that failures leave
 * the folder as it was. Each test works in its own TempDir, so files from one test never meet
 * another.
 */
#include "runtime/atomic_write.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::runtime {
namespace {

// Turns text into the byte vector that write_file_atomic takes as its span.
std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// The names are sorted so that comparisons do not depend on the order the directory iterator
// yields.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicWrite, TemporaryNameReplacesTheExtension) {
  struct Case {
    const char* target;
    std::uint64_t counter;
    const char* temp;
  };
  // Only the last extension is replaced ("archive.tar.gz" keeps ".tar"), a name without an
  // extension gains one, and a leading-dot name keeps its dot in the stem.
  const Case cases[] = {
      {"settings.json", 0, "settings.4242-0.tmp"},
      {"default.sav", 1, "default.4242-1.tmp"},
      {"default", 7, "default.4242-7.tmp"},
      {"archive.tar.gz", 2, "archive.tar.4242-2.tmp"},
      {".hidden", 3, ".hidden.4242-3.tmp"},
  };
  for (const auto& c : cases) {
    const auto temp = atomic_temp_path(std::filesystem::path("dir") / c.target, 4242, c.counter);
    EXPECT_EQ(temp, std::filesystem::path("dir") / c.temp) << c.target;
  }
}

TEST(AtomicWrite, ReplacesTheTargetAndLeavesNothingElse) {
  test::TempDir dir;
  const auto target = dir / "settings.json";
  dir.write("settings.json", "old");
  ASSERT_TRUE(write_file_atomic(target, bytes_of("new content")));
  EXPECT_EQ(test::read_text(target), "new content");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"settings.json"});
}

TEST(AtomicWrite, CreatesMissingParentFolders) {
  test::TempDir dir;
  const auto target = dir / "orv2-port/data/saves/default.sav";
  ASSERT_TRUE(write_file_atomic(target, bytes_of("save")));
  EXPECT_EQ(test::read_text(target), "save");
}

TEST(AtomicWrite, SkipsALeftoverTemporaryFileOfTheSameName) {
  test::TempDir dir;
  const auto pid = platform::process_id();
  // Leftovers for the next several counter values: the write moves past all of them.
  for (std::uint64_t n = 0; n < 64; ++n) {
    // The leftovers take this process's id and counters 0 to 63. Each write attempt that meets one
    // gets an already-exists error and tries the next counter.
    dir.write(atomic_temp_path("settings.json", pid, n).string(), "leftover");
  }
  const auto target = dir / "settings.json";
  ASSERT_TRUE(write_file_atomic(target, bytes_of("fresh")));
  EXPECT_EQ(test::read_text(target), "fresh");
  // 65 is the 64 leftovers plus the target. The leftovers carry this process's own id, so the
  // cleanup after the write keeps them, and the temporary file itself was renamed onto the target.
  EXPECT_EQ(names_in(dir.path()).size(), 65u);
}

// A write killed midway leaves its temporary file; the next successful write of the same target
// removes those whose process is gone, and nothing else.
TEST(AtomicWrite, RemovesTemporaryFilesThatDeadProcessesLeftBehind) {
  // Far above any process id the systems hand out, so no process has it.
  constexpr std::uint64_t kGone = 2'000'000'000;
  // Both checks guard the test's premise: the made-up id must be dead and the test's own id alive,
  // or the kept/removed expectations below would not hold.
  ASSERT_FALSE(platform::process_running(kGone));
  const auto own = platform::process_id();
  ASSERT_TRUE(platform::process_running(own));
  test::TempDir dir;
  struct Case {
    std::string name;
    bool kept;
  };
  // Only the first two names are removed: they are the target's prefix, a dead id, a dash and a
  // digit counter. The others are kept because they are the own process's, another target's, a
  // non-digit counter, an empty id, a name not ending in ".tmp", or a name whose id part does not
  // parse as a number.
  std::vector<Case> cases = {
      {atomic_temp_path("settings.json", kGone, 0).string(), false},
      {atomic_temp_path("settings.json", kGone + 4, 17).string(), false},
      {atomic_temp_path("settings.json", own, 3).string(), true},  // perhaps another thread's write
      {atomic_temp_path("default.sav", kGone, 0).string(), true},  // another target's
      {"settings.2000000000-x.tmp", true},
      {"settings.-1.tmp", true},
      {"settings.2000000000-1.tmp.bak", true},
      {"settings.json.2000000000-1.tmp", true},
  };
#ifndef _WIN32
  // Id 1 belongs to a running process on non-Windows systems, so its file must survive even though
  // it is not this process's.
  cases.push_back({atomic_temp_path("settings.json", 1, 0).string(), true});  // the init process runs
#endif
  for (const auto& c : cases) dir.write(c.name, "leftover");
  ASSERT_TRUE(write_file_atomic(dir / "settings.json", bytes_of("fresh")));
  EXPECT_EQ(test::read_text(dir / "settings.json"), "fresh");
  for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(dir / c.name), c.kept) << c.name;
}

// A directory in the target's place makes the final rename fail. The temporary file must then be
// removed, and the folder and its contents stay as they were.
TEST(AtomicWrite, FailedRenameKeepsTheOldTargetAndNoTemporaryFile) {
  test::TempDir dir;
  // A folder in the target's place cannot be replaced by a file.
  std::filesystem::create_directories(dir / "settings.json/inside");
  dir.write("settings.json/inside/keep.txt", "kept");
  const auto result = write_file_atomic(dir / "settings.json", bytes_of("new"));
  ASSERT_FALSE(result);
  EXPECT_FALSE(result.error().message.empty());
  // Only the blocking folder remains, so the temporary file written before the rename is gone.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"settings.json"});
  EXPECT_EQ(test::read_text(dir / "settings.json/inside/keep.txt"), "kept");
}

// A file where a parent folder is needed makes folder creation fail, which happens before any
// temporary file is created.
TEST(AtomicWrite, FailedFolderCreationCreatesNoFile) {
  test::TempDir dir;
  dir.write("blocker", "a file where a folder should be");
  const auto result = write_file_atomic(dir / "blocker/sub/settings.json", bytes_of("x"));
  ASSERT_FALSE(result);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"blocker"});
  EXPECT_EQ(test::read_text(dir / "blocker"), "a file where a folder should be");
}

}  // namespace
}  // namespace orv2::runtime
