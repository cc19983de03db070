/*
 * Each case builds a fresh temporary tree and makes a/b/c the working folder. "../extracted" then
 * resolves to a/b/extracted and "../../extracted" to a/extracted.
 */
#include "runtime/asset_folder.hpp"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

namespace orv2::runtime {
namespace {

TEST(AssetFolder, PicksTheFirstCandidateHoldingALevelsFolder) {
  struct Case {
    std::vector<std::string> folders;  // created below a/b/c, which is the working folder
    std::vector<std::string> files;
    const char* expected;
  };
  // The second case shows that the earliest candidate wins when several qualify; the last two show
  // that a "levels" file is passed over just like a missing folder.
  const Case cases[] = {
      {{}, {}, "extracted"},
      {{"a/b/c/extracted/levels", "a/b/extracted/levels"}, {}, "extracted"},
      {{"a/b/extracted/levels"}, {}, "../extracted"},
      {{"a/extracted/levels"}, {}, "../../extracted"},
      {{"a/b/c/orv2-port/extracted/levels"}, {}, "orv2-port/extracted"},
      // A candidate without "levels", or with "levels" as a file, is skipped.
      {{"a/b/c/extracted", "a/extracted/levels"}, {"a/b/extracted/levels"}, "../../extracted"},
      {{"a/b/c/extracted"}, {"a/b/extracted/levels"}, "extracted"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "a/b/c");
    for (const auto& f : c.folders) std::filesystem::create_directories(dir / f);
    // A plain file named "levels" checks that the probe needs a directory, not just an existing
    // path.
    for (const auto& f : c.files) dir.write(f, "not a folder");
    test::ScopedWorkingDir cwd(dir / "a/b/c");
    EXPECT_EQ(locate_extracted_dir(), std::filesystem::path(c.expected)) << c.expected;
    // The command-line default has to agree with the probe in every layout.
    EXPECT_EQ(default_assets_dir(), locate_extracted_dir());
  }
}

}  // namespace
}  // namespace orv2::runtime
