// The built program in a real window on a virtual X display (Xvfb), with per-user folders in
// a temporary folder. Skipped, saying why, where Xvfb is not installed.

#if !defined(_WIN32) && defined(ORV2_EXE)

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "desktop/settings/settings.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/window_script.hpp"

namespace orv2::desktop::window {
namespace {

using test::ProgramRun;

// Screenshot rows compared: the top 40 console rows at the window's scale of 5.
constexpr int kBandRows = 200;

// A settings file with the toolbar hidden.
constexpr const char* kSettingsWithoutToolbar = R"({"version": 3, "show_toolbar": false})";

class WindowProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = test::find_on_path("Xvfb");
    if (!xvfb_) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it): no real-window runs";
  }

  // `script` runs under the virtual display with ORV2 naming the program.
  ProgramRun run_script(const std::string& script) {
    return test::run_in_virtual_display(*xvfb_, ORV2_EXE, script, dir_);
  }
  ProgramRun run_script(const test::WindowScript& script) {
    return test::run_in_virtual_display(*xvfb_, ORV2_EXE, script, dir_);
  }

  ProgramRun run(const std::vector<std::string>& args) {
    std::string script = "exec \"$ORV2\"";
    for (const std::string& arg : args) script += " '" + arg + "'";
    return run_script(script);
  }

  std::string kit() {
    const auto folder = dir_ / "kit";
    if (!std::filesystem::exists(folder)) test::session_kit().write_to(folder);
    return folder.string();
  }

  std::string config() { return dir_.write("config/settings.json", kSettingsWithoutToolbar).string(); }

  // The program with `args` (quoted for the shell), and `keys` sent one by one through xdotool in
  // step with it: its --smoke-frames count from the frame that read the last key. `environment`
  // (assignments) goes before the program's name.
  ProgramRun run_with_keys(const std::string& args, const std::vector<std::string>& keys,
                           const std::string& environment = "") {
    test::WindowScriptOptions options;
    options.environment = environment;
    return run_script(test::keyed_window_script(args, keys, dir_ / "program.log", options));
  }

  test::TempDir dir_;
  std::optional<std::filesystem::path> xvfb_;
};

TEST_F(WindowProcess, GpuPictureMatchesTheEnginesFrame) {
  const std::string shot = (dir_ / "shot.png").string();
  for (const char* start : {"--play", "--file-select"}) {
    const ProgramRun result =
        run({"--assets", kit(), "--config", config(), "--save", (dir_ / "save.sav").string(), "--no-audio",
             start, "--smoke-frames", "30", "--screenshot", shot});
    EXPECT_EQ(result.status, 0) << start << ": " << result.err;
    EXPECT_NE(result.err.find("Screenshot: " + shot + "\n"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("GPU game pixels match the CPU frame exactly\n"), std::string::npos)
        << result.err;
    EXPECT_TRUE(std::filesystem::exists(shot));
  }
}

TEST_F(WindowProcess, RunsWithoutGameDataAndEndsAfterItsFrames) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--smoke-frames", "1"}, {"--filter", "vqt-4h", "--fullscreen", "--smoke-frames", "1"}}) {
    std::vector<std::string> full = {"--assets", (dir_ / "no-kit").string(), "--no-audio"};
    full.insert(full.end(), args.begin(), args.end());
    const ProgramRun result = run(full);
    EXPECT_EQ(result.status, 0) << args[0] << ": " << result.err;
  }
  // Nothing changed, so no settings file was written.
  EXPECT_FALSE(std::filesystem::exists(dir_ / ".config/orv2-port/config/settings.json"));
}

// With a display there, a video driver the user asked for that shows no window is named as the
// cause; the run ends before any window is made. (A validation run, so that no message box waits.)
TEST_F(WindowProcess, AWindowlessVideoDriverAskedForIsNamed) {
  const std::string shot = (dir_ / "shot.png").string();
  for (const std::string driver : {"offscreen", "dummy"}) {
    const ProgramRun result =
        run_script("SDL_VIDEODRIVER=" + driver + " exec \"$ORV2\" --assets " + test::shell_quote(kit()) +
                   " --config " + test::shell_quote(config()) +
                   " --no-audio --play --smoke-frames 30 --screenshot " + test::shell_quote(shot));
    const std::string line =
        "Error: \"The video driver " + driver + ", chosen by SDL_VIDEODRIVER, shows no window\"\n";
    EXPECT_EQ(result.status, 1) << driver << ": " << result.err;
    ASSERT_GE(result.err.size(), line.size()) << driver << ": " << result.err;
    EXPECT_EQ(result.err.substr(result.err.size() - line.size()), line) << driver << ": " << result.err;
    EXPECT_FALSE(std::filesystem::exists(shot)) << driver;
  }
}

// A validation run asked to start the game fails when no game loads, with the error the GAME page
// shows, whatever its screenshot holds.
TEST_F(WindowProcess, ValidationRunWithoutAGameToStartFails) {
  const auto empty = dir_ / "empty";
  std::filesystem::create_directories(empty);
  const auto text = dir_.write("notes.txt", "not a folder\n");
  const auto short_header = dir_ / "short-header";
  test::session_kit().write_to(short_header);
  dir_.write("short-header/cartridge_header.bin", std::string(25, 'A'));
  struct Case {
    std::filesystem::path assets;
    const char* start;
    std::string error;  // the start of the error after "Game data could not be loaded: "
  };
  const std::vector<Case> cases = {
      {dir_ / "missing", "--play", (dir_ / "missing").string() + ": No such file or directory"},
      {empty, "--file-select", (empty / "audio/music_bank04.bin").string() + ": No such file or directory"},
      {text, "--title", text.string() + "/"},
      {short_header, "--play", "cartridge_header.bin must contain 24 bytes ($0134..=$014B)"},
      {dir_ / "missing", "--room", (dir_ / "missing").string() + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--assets", c.assets.string(), "--no-audio", c.start};
    if (std::string(c.start) == "--room") args.push_back("+9");
    for (const char* more : {"--smoke-frames", "2", "--screenshot"}) args.push_back(more);
    args.push_back((dir_ / "shot.png").string());
    const ProgramRun result = run(args);
    EXPECT_EQ(result.status, 1) << c.assets << " " << c.start << ": " << result.err;
    EXPECT_NE(result.err.find("Error: \"Game data could not be loaded: " + c.error), std::string::npos)
        << c.assets << " " << c.start << ": " << result.err;
  }
}

// With a display, an option error is on standard error by the time its message box shows, and the
// box waits for OK.
TEST_F(WindowProcess, ArgumentErrorLineComesBeforeTheMessageBox) {
  if (!test::find_on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed: no window to look for";
  const std::string log = test::shell_quote((dir_ / "entry.log").string());
  const std::string log_at_box = test::shell_quote((dir_ / "entry-at-box.log").string());
  const ProgramRun result = run_script(
      "setsid \"$ORV2\" --scale 9 2>" + log +
      " & pid=$!\n"
      "until=$((SECONDS + 60))\n"
      // The box's title is of a text type that `xdotool search --name` does not read: the shown
      // top-level windows are asked for their names one by one.
      "box() {\n"
      "  for w in $(xdotool search --maxdepth 1 --onlyvisible --class '' 2>/dev/null); do\n"
      "    [ \"$(xdotool getwindowname \"$w\" 2>/dev/null)\" = 'Six Ember Shards' ] && return 0\n"
      "  done\n"
      "  return 1\n"
      "}\n"
      "until box; do kill -0 $pid 2>/dev/null && [ $SECONDS -lt $until ] || break; sleep 0.1; done\n"
      "cp " + log + " " + log_at_box + "\n"
      "box && echo 'box shown'\n"
      "sleep 1\n"
      // SDL turns a plain kill into a quit event, which the box does not read. The box runs in a
      // process of its own, which the program's group takes with it: left behind, it would
      // complain into the log when the display goes away.
      "if kill -0 $pid 2>/dev/null; then echo 'box still open'; kill -KILL -- -$pid; fi\n"
      "wait $pid; exit 0\n");
  // The box draws with the display's core fonts (Xvfb's come with xfonts-base): without them it
  // cannot show.
  EXPECT_EQ(result.out, "box shown\nbox still open\n")
      << "no box stayed open: the display's core fonts missing (tools/setup.sh installs them)?\n"
      << result.err;
  EXPECT_EQ(test::read_text(dir_ / "entry-at-box.log"), "Error: \"--scale needs 1..=8\"\n");
  EXPECT_EQ(test::read_text(dir_ / "entry.log"), "Error: \"--scale needs 1..=8\"\n");
}

// The window's application id is "orv2" whatever the program file is called.
TEST_F(WindowProcess, WindowCarriesTheApplicationId) {
  if (!test::find_on_path("xprop") || !test::find_on_path("xdotool")) {
    GTEST_SKIP() << "xprop or xdotool is not installed: no window properties to read";
  }
  const auto renamed = dir_ / "renamed-program";
  std::filesystem::copy_file(ORV2_EXE, renamed);
  const ProgramRun result = run_script(
      test::shell_quote(renamed.string()) + " --assets '" + (dir_ / "no-kit").string() +
      "' --no-audio --smoke-frames 100000 & pid=$!\n"
      "until=$((SECONDS + 60))\n"
      "until w=$(xdotool search --name 'Six Ember Shards' 2>/dev/null | head -1); [ -n \"$w\" ]; do "
      "kill -0 $pid 2>/dev/null && [ $SECONDS -lt $until ] || break; sleep 0.1; done\n"
      "xprop -id \"$w\" WM_CLASS; kill $pid; wait $pid; exit 0\n");
  EXPECT_EQ(result.out, "WM_CLASS(STRING) = \"orv2\", \"orv2\"\n") << result.err;
}

TEST_F(WindowProcess, ScreenshotInAMissingFolderFailsTheRun) {
  const ProgramRun result =
      run({"--assets", kit(), "--config", config(), "--no-audio", "--play", "--smoke-frames", "2",
           "--screenshot", (dir_ / "missing" / "shot.png").string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("Error: \"No such file or directory\"\n"), std::string::npos) << result.err;
}

TEST_F(WindowProcess, UnusableSettingsFileIsLeftAsItWas) {
  const std::string text = "{\"version\": 3, \"volume\": }\n";
  const auto path = dir_.write(".config/orv2-port/config/settings.json", text);
  const ProgramRun result = run({"--assets", kit(), "--no-audio", "--scale", "2", "--smoke-frames", "3"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(test::read_text(path), text);
}

// A settings file that cannot be read whole (an endless device, a pipe with no writer, a file far
// too large) is refused at once, without reading it, and one nested far too deep is refused
// without walking it: the start goes on with the defaults and the file is left as it was.
TEST_F(WindowProcess, SpecialHugeAndDeepSettingsFilesDoNotStopTheStart) {
  const auto pipe = dir_ / "pipe.json";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const auto huge = dir_.write("huge.json", "{" + std::string(8u << 20, ' ') + "}");
  // An unknown key holding 100,000 nested arrays: about 200 KB, well under the size limit.
  const std::string deep_text = "{\"deep\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  const auto deep = dir_.write("deep.json", deep_text);
  for (const std::string& config : {std::string("/dev/zero"), pipe.string(), huge.string(), deep.string()}) {
    const ProgramRun result = run(
        {"--assets", (dir_ / "no-kit").string(), "--no-audio", "--config", config, "--smoke-frames", "1"});
    EXPECT_FALSE(result.timed_out) << config;
    EXPECT_EQ(result.status, 0) << config << ": " << result.err;
  }
  struct stat info {};
  ASSERT_EQ(stat(pipe.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(std::filesystem::file_size(huge), (8u << 20) + 2);
  EXPECT_EQ(test::read_text(deep), deep_text);
}

TEST_F(WindowProcess, StartKeyOnTheTitleReachesTheFileSelect) {
  if (!test::find_on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed: no scripted key presses";
  const std::string pressed = (dir_ / "pressed.png").string();
  const std::string file_select = (dir_ / "file_select.png").string();
  const std::string title = (dir_ / "title.png").string();
  const std::string common =
      "--assets '" + kit() + "' --config '" + config() + "' --no-audio --smoke-frames 480";
  // Enter, the bound Start key, pressed on the title once the program reads keys.
  const ProgramRun result = run_with_keys(
      common + " --save '" + (dir_ / "a.sav").string() + "' --screenshot '" + pressed + "'", {"Return"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("GPU game pixels match the CPU frame exactly"), std::string::npos) << result.err;
  // The same frame count started on the file select, and left on the title.
  ASSERT_EQ(run_script("exec \"$ORV2\" " + common + " --save '" + (dir_ / "b.sav").string() +
                       "' --file-select --screenshot '" + file_select + "'")
                .status,
            0);
  // (The title run's own comparison may fail: with the picture filling the window, the title
  // menu's buttons lie over its bottom edge. Only its picture is wanted here.)
  run_script("exec \"$ORV2\" " + common + " --save '" + (dir_ / "c.sav").string() + "' --screenshot '" +
             title + "'");
  // The file select's screen shows, not the title's: the top band of the picture (above the
  // figure and the title menu) is the file select's.
  const auto band = [](const std::string& file) {
    const std::string bytes = test::read_text(file);
    const video::ShadeFrame picture =
        test::decode_grey_png(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    const std::size_t rows = std::min(picture.height, kBandRows);
    return std::vector<std::uint8_t>(picture.pixels.begin(), picture.pixels.begin() + picture.width * rows);
  };
  const auto after_press = band(pressed);
  ASSERT_FALSE(after_press.empty());
  EXPECT_EQ(after_press, band(file_select));
  EXPECT_NE(after_press, band(title));
}

// The longest run of equal pixels within rows [top, bottom) of a grey picture.
std::size_t longest_flat_run(const video::ShadeFrame& picture, int top, int bottom,
                             const std::array<bool, 256>& left_out = {}) {
  std::size_t best = 0;
  for (int y = top; y < bottom && y < picture.height; ++y) {
    std::size_t run = 0;
    for (int x = 0; x < picture.width; ++x) {
      const auto at = static_cast<std::size_t>(y * picture.width + x);
      if (left_out[picture.pixels[at]]) {
        run = 0;
        continue;
      }
      run = x > 0 && run > 0 && picture.pixels[at] == picture.pixels[at - 1] ? run + 1 : 1;
      best = std::max(best, run);
    }
  }
  return best;
}

// The greys found in the rectangle [x0, x1) x [y0, y1).
std::array<bool, 256> greys_in(const video::ShadeFrame& picture, int x0, int y0, int x1, int y1) {
  std::array<bool, 256> found{};
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x)
      found[picture.pixels[static_cast<std::size_t>(y * picture.width + x)]] = true;
  }
  return found;
}

// The mean grey of the rectangle [x0, x1) x [y0, y1).
double mean_grey(const video::ShadeFrame& picture, int x0, int y0, int x1, int y1) {
  double sum = 0.0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) sum += picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
  }
  return sum / static_cast<double>((x1 - x0) * (y1 - y0));
}

video::ShadeFrame read_grey_png(const std::string& file) {
  const std::string bytes = test::read_text(file);
  return test::decode_grey_png(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

TEST_F(WindowProcess, EscapeShowsThePauseMenuOverTheFrozenDarkenedGame) {
  if (!test::find_on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed: no scripted key presses";
  const std::string paused = (dir_ / "paused.png").string();
  const std::string playing = (dir_ / "playing.png").string();
  const std::string common = "--assets '" + kit() + "' --config '" + config() + "' --no-audio --play";
  const ProgramRun result = run_with_keys(
      common + " --smoke-frames 30 --save '" + (dir_ / "a.sav").string() + "' --screenshot '" + paused + "'",
      {"Escape"});
  ASSERT_EQ(result.status, 0) << result.err;
  ASSERT_EQ(run_script("exec \"$ORV2\" " + common + " --smoke-frames 480 --save '" +
                       (dir_ / "b.sav").string() + "' --screenshot '" + playing + "'")
                .status,
            0);
  const video::ShadeFrame with_menu = read_grey_png(paused);
  const video::ShadeFrame without = read_grey_png(playing);
  ASSERT_EQ(with_menu.width, 800);
  ASSERT_EQ(without.width, 800);
  // Beside the menu the game's picture is still there, darkened.
  const double dimmed = mean_grey(with_menu, 20, 40, 200, 680);
  const double live = mean_grey(without, 20, 40, 200, 680);
  EXPECT_GT(live, 20.0);
  EXPECT_GT(dimmed, 0.0);
  EXPECT_LT(dimmed, live * 0.6);
  // In the middle the menu's buttons: flat runs of their width in a grey the darkened game beside
  // the menu does not have (the game's sky may be flat too, but not in the buttons' grey).
  const std::array<bool, 256> darkened_game = greys_in(with_menu, 20, 40, 200, 680);
  EXPECT_GE(longest_flat_run(with_menu, 280, 440, darkened_game), 240u);
  EXPECT_LT(longest_flat_run(without, 280, 440, greys_in(without, 20, 40, 200, 680)), 240u);
}

TEST_F(WindowProcess, ShortcutsChangeTheSettingsFileOnlyWhenItWasReadable) {
  if (!test::find_on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed: no scripted key presses";
  const std::vector<std::string> keys = {"F4", "F10", "F11"};
  const std::string path = config();
  ProgramRun result = run_with_keys(
      "--assets '" + kit() + "' --config '" + path + "' --no-audio --play --smoke-frames 30", keys);
  ASSERT_EQ(result.status, 0) << result.err;
  const auto saved = settings::Settings::load(path);
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(saved->filter, (settings::Filter{settings::FilterKind::Vqa, 0}));
  EXPECT_TRUE(saved->show_toolbar);
  EXPECT_TRUE(saved->fullscreen);

  const std::string unreadable = "{\"version\": 3, \"filter\": }\n";
  const auto bad = dir_.write("bad/settings.json", unreadable);
  result = run_with_keys(
      "--assets '" + kit() + "' --config '" + bad.string() + "' --no-audio --play --smoke-frames 30", keys);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(test::read_text(bad), unreadable);
}

// The row of the debug window's title bar in a screenshot: the window first opens at (60, 60)
// with a bar about 20 pixels high, its title on the left and its close button on the right.
constexpr int kTitleBarRow = 70;
constexpr int kTitleBarFrom = 200, kTitleBarTo = 380;

// A keyed script that cannot go on stops the program itself, well inside the run's limit, and says
// which step failed, followed by the program's own lines.
TEST_F(WindowProcess, KeyedScriptGivesUpWithTheReasonAndTheProgramsLog) {
  if (!test::find_on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed: no scripted key presses";
  // A program that says a line and then never opens a window; and one that ends at once.
  const auto silent = dir_.write("silent-program", "#!/bin/sh\necho 'starting up' >&2\nexec sleep 1000\n");
  const auto ending = dir_.write("ending-program", "#!/bin/sh\necho 'starting up' >&2\nexit 0\n");
  for (const auto& path : {silent, ending}) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  // Only the step that is to fail waits a short time: the others keep their time for a loaded
  // machine.
  test::WindowScriptWaits short_window_wait;
  short_window_wait.window = std::chrono::seconds{2};
  test::WindowScriptWaits short_end_wait;
  short_end_wait.end = std::chrono::seconds{2};
  struct Case {
    std::string program;
    std::string arguments;
    std::vector<std::string> keys;
    test::WindowScriptWaits waits;
    std::string reason;
    std::string log_line;  // one the program wrote, if any
  };
  const std::vector<Case> cases = {
      {silent.string(), "", {"F1"}, short_window_wait, "No window appeared within 2 s", "starting up"},
      {ending.string(), "", {"F1"}, {}, "The program ended before its window opened", "starting up"},
      // The real program, told to run for ever without keys to wait for.
      {ORV2_EXE, "--assets '" + (dir_ / "no-kit").string() + "' --no-audio --smoke-frames 1000000", {},
       short_end_wait, "The program did not end within 2 s after its window opened", ""},
  };
  for (const Case& c : cases) {
    test::WindowScriptOptions options;
    options.waits = c.waits;
    const test::WindowScript script = test::keyed_window_script(c.arguments, c.keys, dir_ / "program.log", options);
    const ProgramRun result = test::run_in_virtual_display(*xvfb_, c.program, script, dir_);
    EXPECT_FALSE(result.timed_out) << c.reason;
    EXPECT_EQ(result.status, 3) << c.reason << ": " << result.err;
    const std::size_t reason = result.err.find(c.reason + " (after ");
    const std::size_t log = result.err.find("The program's log:\n");
    EXPECT_NE(reason, std::string::npos) << result.err;
    EXPECT_GT(log, reason) << result.err;
    if (log != std::string::npos && !c.log_line.empty()) {
      EXPECT_NE(result.err.find(c.log_line, log), std::string::npos) << result.err;
    }
  }
}

// (That F1 closes the panel again is the App's own frame logic, checked without a window.)
TEST_F(WindowProcess, F1OpensTheDebugPanelOverARunningGame) {
  if (!test::find_on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed: no scripted key presses";
  const std::string shot = (dir_ / "open.png").string();
  // F1 once the program reads keys; the screenshot 30 frames after it was read.
  const ProgramRun open = run_with_keys("--assets '" + kit() + "' --config '" + config() +
                                            "' --no-audio --play --smoke-frames 30 --save '" +
                                            (dir_ / "a.sav").string() + "' --screenshot '" + shot + "'",
                                        {"F1"});
  ASSERT_EQ(open.status, 0) << open.err;
  // The game's picture is compared with the engine's only while no panel lies over it.
  EXPECT_EQ(open.err.find("GPU game pixels match"), std::string::npos) << open.err;
  const std::string bytes = test::read_text(shot);
  const video::ShadeFrame picture =
      test::decode_grey_png(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_GT(picture.width, kTitleBarTo);
  ASSERT_GT(picture.height, kTitleBarRow);
  // The panel's title bar is one flat colour, unlike the game's chequered picture under it.
  const auto row = picture.pixels.begin() + kTitleBarRow * picture.width;
  const std::vector<std::uint8_t> bar(row + kTitleBarFrom, row + kTitleBarTo);
  EXPECT_EQ(std::count(bar.begin(), bar.end(), bar.front()), static_cast<long>(bar.size()));
}

// Without game data the program opens on the GAME page; with no system dialog to run (no zenity on
// the program's PATH), "Import ROM…" opens the in-app browser, which Escape closes again.
TEST_F(WindowProcess, ImportWithoutASystemDialogOpensTheInAppBrowser) {
  if (!test::find_on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed: no scripted key presses";
  const auto no_tools = dir_ / "no-tools";
  std::filesystem::create_directories(no_tools);
  const std::string environment = "PATH='" + no_tools.string() + "' ";
  const auto shot_after = [&](const std::string& name, const std::vector<std::string>& keys) {
    const std::string shot = (dir_ / (name + ".png")).string();
    const ProgramRun result = run_with_keys("--assets '" + (dir_ / "no-kit").string() +
                                                "' --no-audio --smoke-frames 60 --screenshot '" + shot + "'",
                                            keys, environment);
    EXPECT_EQ(result.status, 0) << name << ": " << result.err;
    return read_grey_png(shot);
  };
  const video::ShadeFrame page = shot_after("page", {});
  const video::ShadeFrame browser = shot_after("browser", {"Down", "Return"});
  const video::ShadeFrame closed = shot_after("closed", {"Down", "Return", "Escape"});
  ASSERT_EQ(page.width, 800);
  ASSERT_EQ(browser.width, 800);
  ASSERT_EQ(closed.width, 800);
  // The browser is modal: it dims the screen around it, here the top-left corner, black without
  // game data.
  const double bare = mean_grey(page, 10, 10, 60, 60);
  EXPECT_LT(bare, 10.0);
  EXPECT_GT(mean_grey(browser, 10, 10, 60, 60), bare + 30.0);
  EXPECT_LT(mean_grey(closed, 10, 10, 60, 60), bare + 5.0);
  // In the middle its window lies over the settings panel.
  EXPECT_NE(browser.pixels, page.pixels);
}

}  // namespace
}  // namespace orv2::desktop::window

#endif
