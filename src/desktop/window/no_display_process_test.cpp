// The built program started as a child process with no display at all: no DISPLAY, no
// WAYLAND_DISPLAY, no XDG_RUNTIME_DIR, per-user folders in a temporary folder.

#if !defined(_WIN32) && defined(ORV2_EXE)

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/child_process.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::desktop::window {
namespace {

using test::ProgramRun;

constexpr const char* kDropped[] = {"DISPLAY",      "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                    "HOME",         "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                    "ASAN_OPTIONS", "SDL_VIDEODRIVER"};

ProgramRun run_without_display(const std::vector<std::string>& args, const test::TempDir& dir) {
  std::vector<std::string> env = test::environment_without(kDropped);
  env.push_back("HOME=" + dir.path().string());
  // The GL driver that draws without a screen keeps allocations to the end of the process.
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  std::vector<std::string> argv = {ORV2_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  return test::run_program(argv, env, dir);
}

// A start that could show its window to nobody says so and ends, with a game or without one, and
// so does a validation run: its unseen window never gets the focus and its game would never run.
// The text comes last, after whatever the display libraries said while looking for a display.
TEST(NoDisplay, EveryStartSaysSoAndEnds) {
  test::TempDir dir;
  test::session_kit().write_to(dir / "kit");
  const std::string line = "Error: \"No display found: DISPLAY and WAYLAND_DISPLAY are not set\"\n";
  const std::string shot = (dir / "shot.png").string();
  struct Start {
    const char* name;
    std::vector<std::string> args;
  };
  const Start starts[] = {
      {"plain, the kit", {"--assets", (dir / "kit").string(), "--no-audio"}},
      {"plain, no asset folder", {"--assets", (dir / "missing").string(), "--no-audio"}},
      {"validation run",
       {"--assets", (dir / "kit").string(), "--save", (dir / "save.sav").string(), "--no-audio", "--play",
        "--smoke-frames", "30", "--screenshot", shot}},
  };
  for (const auto& [name, args] : starts) {
    const ProgramRun run = run_without_display(args, dir);
    EXPECT_FALSE(run.timed_out) << name;
    EXPECT_EQ(run.status, 1) << name << ": " << run.err;
    ASSERT_GE(run.err.size(), line.size()) << name << ": " << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - line.size()), line) << name << ": " << run.err;
  }
  // No window was made: no screenshot, no save, and no settings file.
  EXPECT_FALSE(std::filesystem::exists(shot));
  EXPECT_FALSE(std::filesystem::exists(dir / "save.sav"));
  EXPECT_FALSE(std::filesystem::exists(dir / ".config/orv2-port/config/settings.json"));
}

}  // namespace
}  // namespace orv2::desktop::window

#endif
