// The built program run as a child process, with no display and per-user folders in a temporary
// folder, so that nothing of the user's own settings is read or written.

#if !defined(_WIN32) && defined(ORV2_EXE)

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/child_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::desktop::cli {
namespace {

using test::ProgramRun;

// Variables the child never inherits: a display would open real windows; the folders come from `home`.
constexpr const char* kDropped[] = {"DISPLAY", "WAYLAND_DISPLAY", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};

ProgramRun run_orv2(const std::vector<std::string>& args, const test::TempDir& dir, bool with_home = true) {
  std::vector<std::string> env = test::environment_without(kDropped);
  if (with_home) env.push_back("HOME=" + dir.path().string());
  std::vector<std::string> argv = {ORV2_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  return test::run_program(argv, env, dir);
}

constexpr const char* kUsageText =
    "orv2 [--assets DIR] [--config FILE] [--save FILE] [--play] [--title] [--file-select] [--room 9..14] [--reveal] "
    "[--filter gray|vqa|vqb|vqc|vqt|vqt-1a..vqt-4h|amber]\n"
    "  [--scale 1..8] [--fullscreen] [--no-audio]\n"
    "  Validation: --smoke-frames N [--screenshot FILE]\n"
    "\n"
    "Launch opens the in-game title. --play skips to the overworld.\n"
    "Esc / Controller Start: menu | F11: fullscreen | +/-: zoom\n"
    "F1: debug | F10: toolbar | F2: debug pause | F3: one tick\n";

TEST(ProgramEntry, HelpPrintsTheUsageText) {
  test::TempDir dir;
  for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--room", "12", "--help"}}) {
    const ProgramRun run = run_orv2(args, dir);
    EXPECT_EQ(run.status, 0) << args[0];
    EXPECT_EQ(run.out, kUsageText) << args[0];
    EXPECT_EQ(run.err, "") << args[0];
  }
}

TEST(ProgramEntry, OptionErrorsEndWithTheErrorLine) {
  struct Case {
    std::vector<std::string> args;
    const char* line;
  };
  const std::vector<Case> cases = {
      {{"--bogus", "--help"}, "Error: \"Unknown option: --bogus\"\n"},
      {{"--Help"}, "Error: \"Unknown option: --Help\"\n"},
      {{"settings.json"}, "Error: \"Unknown option: settings.json\"\n"},
      {{"--config"}, "Error: \"--config needs a value\"\n"},
      {{"--room", "300"}, "Error: \"--room needs a screen number (9..14)\"\n"},
      {{"--room", "15"}, "Error: \"--room must be 9..=14\"\n"},
      {{"--scale", "9"}, "Error: \"--scale needs 1..=8\"\n"},
      {{"--smoke-frames", "0"}, "Error: \"--smoke-frames needs a positive count\"\n"},
      {{"--screenshot", "a.png"}, "Error: \"--screenshot requires --smoke-frames\"\n"},
      {{"--filter", "sepia"},
       "Error: \"--filter must be gray, vqa, vqb, vqc, vqt, vqt-1a..vqt-4h or amber, got sepia\"\n"},
      {{"--filter", "a\"b\\c"},
       "Error: \"--filter must be gray, vqa, vqb, vqc, vqt, vqt-1a..vqt-4h or amber, got a\\\"b\\\\c\"\n"},
      {{"--room", "15", "--scale", "9"}, "Error: \"--room must be 9..=14\"\n"},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    const ProgramRun run = run_orv2(c.args, dir);
    EXPECT_EQ(run.status, 1) << c.line;
    EXPECT_EQ(run.err, c.line);
    EXPECT_EQ(run.out, "") << c.line;
  }
}

TEST(ProgramEntry, WithoutPerUserFoldersEvenHelpFails) {
  test::TempDir dir;
  const ProgramRun run = run_orv2({"--help"}, dir, false);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Error: \"Cannot find the user configuration directory\"\n");
}

}  // namespace
}  // namespace orv2::desktop::cli

#endif
