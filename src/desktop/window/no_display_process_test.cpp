// The built program started as a child process with no display at all: no DISPLAY, no
// WAYLAND_DISPLAY, no XDG_RUNTIME_DIR, per-user folders in a temporary folder.

#if !defined(_WIN32) && defined(ORV2_EXE)

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/child_process.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::desktop::window {
namespace {

using test::ProgramRun;

constexpr const char* kDropped[] = {"DISPLAY",         "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "HOME",
                                    "XDG_CONFIG_HOME", "XDG_DATA_HOME",   "ASAN_OPTIONS"};

ProgramRun run_without_display(const std::vector<std::string>& args, const test::TempDir& dir) {
  std::vector<std::string> env = test::environment_without(kDropped);
  env.push_back("HOME=" + dir.path().string());
  // The GL driver that draws without a screen keeps allocations to the end of the process.
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  std::vector<std::string> argv = {ORV2_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  return test::run_program(argv, env, dir);
}

// A start that could show its window to nobody says so and ends, with a game or without one; the
// text comes last, after whatever the display libraries said while looking for a display.
TEST(NoDisplay, PlainStartSaysSoAndEnds) {
  test::TempDir dir;
  test::session_kit().write_to(dir / "kit");
  const std::string line = "Error: \"No display found: DISPLAY and WAYLAND_DISPLAY are not set\"\n";
  for (const auto& assets : {dir / "kit", dir / "missing"}) {
    const ProgramRun run = run_without_display({"--assets", assets.string(), "--no-audio"}, dir);
    EXPECT_FALSE(run.timed_out) << assets;
    EXPECT_EQ(run.status, 1) << assets << ": " << run.err;
    ASSERT_GE(run.err.size(), line.size()) << assets << ": " << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - line.size()), line) << assets << ": " << run.err;
  }
  // Nothing changed, so no settings file was written.
  EXPECT_FALSE(std::filesystem::exists(dir / ".config/orv2-port/config/settings.json"));
}

// A validation run needs no one to see its window: it draws the game's picture, which matches the
// engine's.
TEST(NoDisplay, ValidationRunStillDrawsThePicture) {
  test::TempDir dir;
  test::session_kit().write_to(dir / "kit");
  const std::string shot = (dir / "shot.png").string();
  const ProgramRun run =
      run_without_display({"--assets", (dir / "kit").string(), "--save", (dir / "save.sav").string(),
                           "--no-audio", "--play", "--smoke-frames", "30", "--screenshot", shot},
                          dir);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("Screenshot: " + shot + "\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("GPU game pixels match the CPU frame exactly\n"), std::string::npos) << run.err;
  const std::string bytes = test::read_text(shot);
  const video::RgbFrame picture = test::decode_rgb_png(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_EQ(picture.width, 800);
  EXPECT_EQ(picture.height, 720);
}

}  // namespace
}  // namespace orv2::desktop::window

#endif
