// The game view of the built program in a real window on a virtual X display (Xvfb), with
// per-user folders in a temporary folder: the castle backdrop in a wide window, compared with the
// picture the engine composes. Skipped, saying why, where Xvfb is not installed.

#if !defined(_WIN32) && defined(ORV2_EXE)

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/castle/castle_door.hpp"
#include "desktop/app/session_picture.hpp"
#include "desktop/settings/filter.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/window_script.hpp"

namespace orv2::desktop::window {
namespace {

using test::ProgramRun;

// A 1280 x 720 window without the toolbar: the central area is the whole window.
constexpr const char* kWideSettings =
    R"({"version": 3, "show_toolbar": false, "window_size": [1280.0, 720.0]})";
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
// The 160 x 144 view fits 5 times; 48 console pixels of backdrop fill each 240-pixel margin.
constexpr int kScale = 5;
constexpr int kMargin = 48;

class WindowView : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = test::find_on_path("Xvfb");
    if (!xvfb_) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it): no real-window runs";
  }

  // `script` runs under the virtual display with ORV2 naming the program.
  ProgramRun run_script(const std::string& script) {
    return test::run_in_virtual_display(*xvfb_, ORV2_EXE, script, dir_);
  }
  ProgramRun run_script(const test::WindowScript& script, const std::string& screen = test::kVirtualScreen) {
    return test::run_in_virtual_display(*xvfb_, ORV2_EXE, script, dir_, screen);
  }

  // The program on the castle door screen of --reveal in the wide window, its screenshot taken
  // after 30 frames (counted from the last of `keys`, sent in step with the program).
  ProgramRun run_reveal(const std::string& shot, const std::vector<std::string>& keys = {}) {
    const auto kit = dir_ / "kit";
    if (!std::filesystem::exists(kit)) {
      EXPECT_TRUE(test::session_kit().write_to(kit));
    }
    const std::string config = dir_.write("config/settings.json", kWideSettings).string();
    const std::string args = "--assets " + test::shell_quote(kit.string()) + " --config " +
                             test::shell_quote(config) + " --save " +
                             test::shell_quote((dir_ / "s.sav").string()) +
                             " --no-audio --reveal --smoke-frames 30 --screenshot " + test::shell_quote(shot);
    if (keys.empty()) return run_script("exec \"$ORV2\" " + args);
    return run_script(test::keyed_window_script(args, keys, dir_ / "program.log"));
  }

  // A validation run's arguments, quoted for the shell: the asset folder and the settings file
  // given, the test's save file, no audio, 30 frames and a screenshot to `shot`; `more` follows.
  std::string validation_args(const std::filesystem::path& assets, const std::string& config,
                              const std::string& shot, const std::string& more) const {
    return "--assets " + test::shell_quote(assets.string()) + " --config " + test::shell_quote(config) +
           " --save " + test::shell_quote((dir_ / "s.sav").string()) +
           " --no-audio --smoke-frames 30 --screenshot " + test::shell_quote(shot) + more;
  }

  test::TempDir dir_;
  std::optional<std::filesystem::path> xvfb_;
};

// The castle door screen of --reveal, composed on the CPU at width x height through the grey
// filter, as RGBA.
std::vector<std::uint8_t> reveal_picture(const asset_store::AssetStore& store, int width, int height) {
  session::Session session = session::Session::create(store);
  castle::CastleDoor door = castle::CastleDoor::make({0x80, 0x80, 0x80, 0x80, 0x80, 0x80});
  door.slot = 0;
  door.flags = 0;
  door.stages = 0;
  door.keep_stages = 0;
  session.start_castle_reveal(door, 8, 0, 0);
  app::SessionPictureBuffers buffers;
  video::ShadeFrame tokens;
  const auto composed = app::compose_session_picture(session, width, height, {}, buffers, tokens);
  EXPECT_TRUE(composed) << composed.error();
  std::vector<std::uint8_t> rgba;
  settings::Filter{}.palette(store.cartridge_header).colorize(tokens.pixels, rgba);
  return rgba;
}

TEST_F(WindowView, CastleBackdropFillsTheMarginsOfAWideWindow) {
  const std::string shot = (dir_ / "shot.png").string();
  const ProgramRun result = run_reveal(shot);
  ASSERT_EQ(result.status, 0) << result.err;
  // The picture in the middle is the engine's, exactly.
  EXPECT_NE(result.err.find("GPU game pixels match the CPU frame exactly\n"), std::string::npos)
      << result.err;

  const std::string bytes = test::read_text(shot);
  const video::RgbFrame screen = test::decode_rgb_png(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_EQ(screen.width, kWindowWidth);
  ASSERT_EQ(screen.height, kWindowHeight);
  // The margins show the castle screen composed wider. Only its scenery lies out there, which the
  // door's first frames leave as it is, so the start's picture is the expected one.
  const asset_store::AssetStore store = test::load_session_kit();
  const int wide = 160 + 2 * kMargin;
  const std::vector<std::uint8_t> want = reveal_picture(store, wide, 144);
  ASSERT_EQ(want.size(), static_cast<std::size_t>(wide) * 144 * 4);
  int mismatches = 0;
  std::string first;
  bool margins_differ_from_black = false;
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int x = 0; x < kWindowWidth; ++x) {
      if (x >= kMargin * kScale && x < kWindowWidth - kMargin * kScale) continue;
      const std::size_t at = (static_cast<std::size_t>(y / kScale) * wide + x / kScale) * 4;
      const std::size_t got = (static_cast<std::size_t>(y) * kWindowWidth + x) * 3;
      for (int c = 0; c < 3; ++c) {
        if (screen.pixels[got + c] != 0) margins_differ_from_black = true;
        if (std::abs(int{screen.pixels[got + c]} - int{want[at + c]}) > 1) {
          if (mismatches++ == 0) first = std::to_string(x) + ", " + std::to_string(y);
          break;
        }
      }
    }
  }
  EXPECT_TRUE(margins_differ_from_black);
  EXPECT_EQ(mismatches, 0) << "first at " << first;
}

TEST_F(WindowView, PauseMenuFreezesTheBackdropAndDimsIt) {
  if (!test::find_on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed: no scripted key presses";
  const std::string shot = (dir_ / "paused.png").string();
  const ProgramRun result = run_reveal(shot, {"Escape"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string bytes = test::read_text(shot);
  const video::RgbFrame screen = test::decode_rgb_png(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_EQ(screen.width, kWindowWidth);
  ASSERT_EQ(screen.height, kWindowHeight);
  // Left of the menu, the kept backdrop is painted again under the dimming: each shade of the
  // wider castle screen comes out as one darker value, in the same order.
  const asset_store::AssetStore store = test::load_session_kit();
  const int wide = 160 + 2 * kMargin;
  const std::vector<std::uint8_t> want = reveal_picture(store, wide, 144);
  std::array<std::optional<int>, 256> dimmed_of{};
  int mismatches = 0;
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int x = 0; x < kMargin * kScale; ++x) {
      const int expected = want[(static_cast<std::size_t>(y / kScale) * wide + x / kScale) * 4];
      const int got = screen.pixels[(static_cast<std::size_t>(y) * kWindowWidth + x) * 3];
      std::optional<int>& seen = dimmed_of[static_cast<std::size_t>(expected)];
      if (!seen) seen = got;
      if (std::abs(*seen - got) > 1) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);
  std::optional<int> previous;
  int shades = 0;
  for (int grey = 0; grey < 256; ++grey) {
    if (!dimmed_of[static_cast<std::size_t>(grey)]) continue;
    ++shades;
    const int dimmed = *dimmed_of[static_cast<std::size_t>(grey)];
    if (grey > 0) {
      EXPECT_LT(dimmed, grey * 3 / 4) << "grey " << grey << " is not dimmed";
    }
    if (previous) {
      EXPECT_GT(dimmed, *previous) << "grey " << grey;
    }
    previous = dimmed;
  }
  EXPECT_GE(shades, 3) << "the margin shows the screen's shades, not a plain fill";
}

// --scale 3 asks for a window 480 points wide, where the toolbar wraps onto a second line: the
// window is made tall enough for it and the picture below still drawn three times over.
TEST_F(WindowView, ScaleOptionDrawsAtThatScaleUnderAWrappedToolbar) {
  const auto kit = dir_ / "kit";
  ASSERT_TRUE(test::session_kit().write_to(kit));
  const std::string config = dir_.write("config/settings.json", R"({"version": 3})").string();
  const std::string shot = (dir_ / "scaled.png").string();
  const ProgramRun result =
      run_script("exec \"$ORV2\" --assets " + test::shell_quote(kit.string()) + " --config " +
                 test::shell_quote(config) + " --save " + test::shell_quote((dir_ / "s.sav").string()) +
                 " --no-audio --reveal --scale 3 --smoke-frames 30 --screenshot " + test::shell_quote(shot));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("GPU game pixels match the CPU frame exactly\n"), std::string::npos)
      << result.err;
  const std::string bytes = test::read_text(shot);
  const video::RgbFrame screen = test::decode_rgb_png(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_EQ(screen.width, 160 * 3);
  // The toolbar's rows, down a column right of its buttons: its border and its background, the
  // colours of its first 40 rows, until the picture starts.
  const int column = screen.width - 4;
  const auto colour = [&](int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * screen.width + column) * 3;
    return std::array<std::uint8_t, 3>{screen.pixels[at], screen.pixels[at + 1], screen.pixels[at + 2]};
  };
  std::vector<std::array<std::uint8_t, 3>> toolbar_colours;
  for (int y = 0; y < 40; ++y) toolbar_colours.push_back(colour(y));
  int toolbar_rows = 40;
  while (toolbar_rows < screen.height && std::find(toolbar_colours.begin(), toolbar_colours.end(),
                                                   colour(toolbar_rows)) != toolbar_colours.end()) {
    ++toolbar_rows;
  }
  EXPECT_GT(toolbar_rows, 48) << "the toolbar no longer wraps at 480 points: this run shows nothing";
  EXPECT_GE(screen.height - toolbar_rows, 144 * 3) << "toolbar " << toolbar_rows << " of " << screen.height;
}

// The rectangle of the screenshot's pixels that are not the central area's black: the picture.
struct Extent {
  int left = 0, top = 0, width = 0, height = 0;
};
Extent lit_extent(const video::RgbFrame& screen) {
  int left = screen.width, right = -1, top = screen.height, bottom = -1;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * screen.width + x) * 3;
      if (screen.pixels[at] == 0 && screen.pixels[at + 1] == 0 && screen.pixels[at + 2] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

// On the virtual display's 1280 x 1024 screen a zoom stops at the screen: 7x and 8x, whose windows
// (with room for the toolbar) do not fit, get 6x's window, where the picture fills the window at
// 6x. Presses step from the scale drawn, so + there changes nothing and each - shrinks at once.
TEST_F(WindowView, ZoomAtTheScreensEdgeStopsAtTheScreen) {
  if (!test::find_on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed: no scripted key presses";
  const auto kit = dir_ / "kit";
  ASSERT_TRUE(test::session_kit().write_to(kit));
  // The 800 x 720 window draws the 160 x 144 picture 5 times over; each run starts from it.
  const auto config_text = R"({"version": 3, "show_toolbar": false})";
  struct Case {
    const char* name;
    std::string options;
    std::vector<std::string> keys;
    int window_width, window_height;  // the window's inner size, in pixels
    int scale;
  };
  // A press steps from the scale drawn in the frame before the one that reads it, and the script
  // sends each key once the one before was read: a - in the frame right after a resize would step
  // from the old scale. So a - is sent only after the window has had frames to settle: after a
  // press of Q (which nothing uses) where --scale resized the window in the first frame.
  const std::vector<std::string> four_up(4, "equal");
  std::vector<std::string> four_up_one_down = four_up;
  four_up_one_down.push_back("minus");
  const std::vector<Case> cases = {
      {"+ four times from 5x", "", four_up, 960, 912, 6},
      {"+ four times, then -", "", four_up_one_down, 800, 768, 5},
      {"--scale 8", " --scale 8", {}, 960, 912, 6},
      {"--scale 8, then -", " --scale 8", {"q", "minus"}, 800, 768, 5},
  };
  for (const Case& c : cases) {
    const std::string config = dir_.write("config/settings.json", config_text).string();
    const std::string shot = (dir_ / "zoomed.png").string();
    std::filesystem::remove(shot);
    const std::string args = validation_args(kit, config, shot, " --play" + c.options);
    const ProgramRun result = run_script(test::keyed_window_script(args, c.keys, dir_ / "program.log"));
    ASSERT_EQ(result.status, 0) << c.name << ": " << result.err;
    // The whole picture, status bar included, lies in the window, where the engine drew it.
    EXPECT_NE(result.err.find("GPU game pixels match the CPU frame exactly\n"), std::string::npos)
        << c.name << ": " << result.err;
    const std::string bytes = test::read_text(shot);
    const video::RgbFrame screen =
        test::decode_rgb_png(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(screen.width, c.window_width) << c.name;
    EXPECT_EQ(screen.height, c.window_height) << c.name;
    const Extent picture = lit_extent(screen);
    EXPECT_EQ(picture.width, 160 * c.scale) << c.name;
    EXPECT_EQ(picture.height, 144 * c.scale) << c.name;
    EXPECT_EQ(picture.left, (screen.width - picture.width) / 2) << c.name;
  }
}

// The window's inner rectangle as xwininfo reads it, and the shell lines that write it to a file:
// `window_rect FILE` writes "X Y WIDTH HEIGHT" of the window `$w`.
struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
};
constexpr const char* kWindowRectShell =
    "window_rect() {\n"
    "  xwininfo -id \"$w\" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}"
    " /^  Width:/{w=$2} /^  Height:/{h=$2} END{print x, y, w, h}' >\"$1\"\n"
    "}\n";
std::optional<WindowRect> read_window_rect(const std::filesystem::path& file) {
  std::ifstream in(file);
  WindowRect rect;
  if (!(in >> rect.x >> rect.y >> rect.width >> rect.height)) return std::nullopt;
  return rect;
}

bool window_tools_installed() {
  return test::find_on_path("xdotool") && test::find_on_path("xwininfo") && test::find_on_path("openbox") &&
         test::find_on_path("wmctrl");
}

// A maximised window has the size the window manager gives it: a zoom there changes the picture's
// scale within the window and asks for no window size, so the picture is laid out for the window
// as it really is (a size asked for would be refused, and the picture drawn for it in a corner).
TEST_F(WindowView, ZoomInAMaximizedWindowKeepsTheWindowsSize) {
  if (!window_tools_installed()) {
    GTEST_SKIP() << "xdotool, xwininfo, openbox or wmctrl is not installed (tools/setup.sh installs them)";
  }
  const auto kit = dir_ / "kit";
  ASSERT_TRUE(test::session_kit().write_to(kit));
  // 4x's window without the toolbar, so that everything lit in the window is the picture.
  const std::string config = dir_.write("config/settings.json", R"({"version": 3, "show_toolbar": false,
      "window_size": [640.0, 576.0], "zoom": {"Integer": 4}})")
                                 .string();
  const std::string shot = (dir_ / "maximized.png").string();
  const auto rect_file = dir_ / "window-rect";
  const std::string args = validation_args(kit, config, shot, " --play");
  test::WindowScriptOptions options;
  options.window_manager = true;
  // Maximised, the window is read once its size has settled: the same twice, a moment apart.
  options.once_shown = std::string(kWindowRectShell) + "rect=" + test::shell_quote(rect_file.string()) +
                       " opened=" + test::shell_quote((dir_ / "opened-rect").string()) +
                       " again=" + test::shell_quote((dir_ / "rect-again").string()) + "\n" +
                       R"(window_rect "$opened"
wmctrl -i -r "$w" -b add,maximized_vert,maximized_horz
while :; do
  window_rect "$rect"; sleep 0.2; window_rect "$again"
  ! cmp -s "$rect" "$opened" && cmp -s "$rect" "$again" && break
  [ "$SECONDS" -lt "$until" ] || give_up 'The window was not maximised'
done
)";
  // + once the program has read a key in the maximised window.
  const ProgramRun result =
      run_script(test::keyed_window_script(args, {"q", "equal"}, dir_ / "program.log", options));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("GPU game pixels match the CPU frame exactly\n"), std::string::npos)
      << result.err;
  const std::optional<WindowRect> window = read_window_rect(rect_file);
  ASSERT_TRUE(window) << test::read_text(rect_file);
  ASSERT_GT(window->width, 640) << "the window manager did not maximise the window";
  const std::string bytes = test::read_text(shot);
  const video::RgbFrame screen = test::decode_rgb_png(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_EQ(screen.width, window->width);
  EXPECT_EQ(screen.height, window->height);
  // The picture took the zoom stepped up from 4x, centred in the window.
  const Extent picture = lit_extent(screen);
  EXPECT_EQ(picture.width, 160 * 5);
  EXPECT_EQ(picture.height, 144 * 5);
  EXPECT_EQ(picture.left, (screen.width - picture.width) / 2);
  EXPECT_EQ(picture.top, (screen.height - picture.height) / 2);
}

// Settings saved on a large screen (6x's 960 x 912 window) and a start on a 640 x 480 screen: the
// window gets the largest zoom's window that fits there and lies on the screen, with or without a
// window manager.
TEST_F(WindowView, ASavedWindowLargerThanTheScreenIsFittedToIt) {
  if (!window_tools_installed()) {
    GTEST_SKIP() << "xdotool, xwininfo, openbox or wmctrl is not installed (tools/setup.sh installs them)";
  }
  const auto kit = dir_ / "kit";
  ASSERT_TRUE(test::session_kit().write_to(kit));
  for (const bool window_manager : {false, true}) {
    const std::string name = window_manager ? "with a window manager" : "without a window manager";
    const std::string config =
        dir_.write(std::string(window_manager ? "managed" : "bare") + "/settings.json",
                   R"({"version": 3, "window_size": [960.0, 912.0], "zoom": {"Integer": 6}})")
            .string();
    const std::string shot = (dir_ / "small-screen.png").string();
    std::filesystem::remove(shot);
    const auto rect_file = dir_ / "window-rect";
    std::filesystem::remove(rect_file);
    const std::string args = validation_args(kit, config, shot, " --play");
    test::WindowScriptOptions options;
    options.window_manager = window_manager;
    options.waits.shown = std::chrono::seconds{20};
    // The program waits for its key: the window is read until it lies on the screen.
    options.once_shown = std::string(kWindowRectShell) + "rect=" + test::shell_quote(rect_file.string()) +
                         "\n" +
                         R"(while :; do
  window_rect "$rect"
  read -r x y width height <"$rect"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 640 ] && [ $((y + height)) -le 480 ] && break
  [ "$SECONDS" -lt "$until" ] || give_up "The window stays ${width}x${height} at $x,$y"
  sleep 0.1
done
)";
    const ProgramRun result =
        run_script(test::keyed_window_script(args, {"q"}, dir_ / "program.log", options), "640x480x24");
    ASSERT_EQ(result.status, 0) << name << ": " << result.err;
    EXPECT_NE(result.err.find("GPU game pixels match the CPU frame exactly\n"), std::string::npos)
        << name << ": " << result.err;
    const std::string bytes = test::read_text(shot);
    const video::RgbFrame screen =
        test::decode_rgb_png(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_LE(screen.width, 640) << name;
    EXPECT_LE(screen.height, 480) << name;
    const std::optional<WindowRect> window = read_window_rect(rect_file);
    ASSERT_TRUE(window) << name;
    EXPECT_GE(window->x, 0) << name;
    EXPECT_GE(window->y, 0) << name;
    EXPECT_LE(window->x + window->width, 640) << name;
    EXPECT_LE(window->y + window->height, 480) << name;
  }
}

// With no game loaded no picture is placed; + steps from the scale a picture would take in the
// window as it is: 5x's window gets 6x's.
TEST_F(WindowView, ZoomWithoutAGameStepsFromTheWindowsScale) {
  if (!test::find_on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed: no scripted key presses";
  const std::string config =
      dir_.write("config/settings.json",
                 R"({"version": 3, "window_size": [800.0, 768.0], "zoom": {"Integer": 5}})")
          .string();
  const std::string shot = (dir_ / "no-game.png").string();
  const std::string args = validation_args(dir_ / "no-kit", config, shot, "");
  const ProgramRun result = run_script(test::keyed_window_script(args, {"equal"}, dir_ / "program.log"));
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string bytes = test::read_text(shot);
  const video::RgbFrame screen = test::decode_rgb_png(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_GT(screen.width, 800);
  EXPECT_NE(test::read_text(config).find(R"("Integer": 6)"), std::string::npos) << test::read_text(config);
}

}  // namespace
}  // namespace orv2::desktop::window

#endif
