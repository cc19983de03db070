/*
 * Checks that zenity gets the title and an any-case filter, and that a zenity found on a search
 * path turns its exit status and printed line into the chosen path. It also checks that a search
 * path without a runnable zenity gives none at once. The POSIX tests run a shell script named
 * zenity from a temporary folder.
 */
#include "platform/file_dialog.hpp"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

namespace orv2::platform {
namespace {

const FileDialogRequest kRequest{"Add Vivid ROM or IPS", "Supported files", {"vq", "vqc", "ips"}};

TEST(FileDialog, ZenityGetsTheTitleAndAnAnyCaseFilter) {
  EXPECT_EQ(zenity_arguments(kRequest),
            (std::vector<std::string>{"--file-selection", "--title=Add Vivid ROM or IPS",
                                      "--file-filter=Supported files | *.[vV][qQ] *.[vV][qQ][cC] *.[iI][pP][sS]"}));
  // A digit is not a letter and stays as it is: "g2x" gives "*.[gG]2[xX]".
  EXPECT_EQ(any_case_glob("g2x"), "*.[gG]2[xX]");
}

#ifndef _WIN32

// A stand-in zenity in its own folder: it records its arguments beside itself, then runs `body`.
std::filesystem::path write_stub_zenity(const test::TempDir& dir, const std::string& body) {
  const auto folder = dir / "bin";
  // The script writes each argument on its own line to a file named "args" beside itself, then
  // runs `body`, which sets what it prints and its exit status.
  const auto script = dir.write("bin/zenity", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n" + body);
  // owner_all sets the owner's execute bit, which find_zenity needs through access(X_OK).
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return folder;
}

TEST(FileDialog, ZenityOnThePathGivesItsChoice) {
  struct Case {
    const char* name;
    std::string body;
    std::optional<std::filesystem::path> chosen;
  };
  // "chosen" keeps the spaces and upper-case extension exactly as printed, minus the final line
  // feed. Exit 1 and exit 5 give none even with a path printed. Exit 0 with empty output gives
  // none too.
  const Case cases[] = {
      {"chosen", "printf '/home/u/My Games/orvan isle.VQ\\n'\nexit 0\n", "/home/u/My Games/orvan isle.VQ"},
      {"cancelled", "exit 1\n", std::nullopt},
      {"closed with a path printed", "printf '/tmp/a.vq\\n'\nexit 5\n", std::nullopt},
      {"nothing printed", "exit 0\n", std::nullopt},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const auto folder = write_stub_zenity(dir, c.body);
    // The first folder does not exist, so the lookup must move on to the next entry after ':'.
    const std::string search_path = "/nonexistent-folder:" + folder.string();
    EXPECT_EQ(run_zenity_file_dialog(kRequest, search_path), c.chosen) << c.name;
    // The arguments are checked in every case, the failing ones too, which shows zenity was really
    // started each time.
    EXPECT_EQ(test::read_text(folder / "args"),
              "--file-selection\n--title=Add Vivid ROM or IPS\n"
              "--file-filter=Supported files | *.[vV][qQ] *.[vV][qQ][cC] *.[iI][pP][sS]\n")
        << c.name;
  }
}

TEST(FileDialog, WithoutZenityThereIsNoFileAtOnce) {
  test::TempDir dir;
  dir.write("bin/zenity", "not executable");  // neither this
  // The only zenity is not executable and the second folder does not exist, so no dialog is
  // started. An empty search path gives none before any lookup.
  EXPECT_EQ(run_zenity_file_dialog(kRequest, (dir / "bin").string() + ":" + (dir / "empty").string()), std::nullopt);
  EXPECT_EQ(run_zenity_file_dialog(kRequest, ""), std::nullopt);
}

#endif

}  // namespace
}  // namespace orv2::platform
