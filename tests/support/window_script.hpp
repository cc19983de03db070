#pragma once

// Shell scripts that drive the built program in a real window on a virtual X display with keys
// sent through xdotool, in step with the program: the program, told through ORV2_AWAIT_KEYS how
// many presses to expect, says "Ready for input" once it reads keys and "Key: NAME" for each press
// it read, and counts its --smoke-frames from the last one. Each key goes out after the line of
// the one before, so the presses land in frames that count and the screenshot is taken a fixed
// number of frames after them, on a fast or a loaded machine, with or without a window manager.
//
// Every wait of a script is bounded by the clock (not by a count of polls, which a loaded machine
// stretches), and the run's own limit is the sum of those bounds with room for the display to
// start and stop: a script that gives up does so itself, saying which step failed, with the
// program's log, before the run's limit would stop it without a word.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::test {

// The bounds of a keyed script's steps.
struct WindowScriptWaits {
  std::chrono::seconds manager{30};   // until the window manager runs, where the script starts one
  std::chrono::seconds window{120};   // until the program's window exists (a loaded machine takes long)
  std::chrono::seconds shown{30};     // for the commands run once the window exists
  std::chrono::seconds ready{60};     // until the program reads keys (the focus asked for again and again)
  std::chrono::seconds each_key{60};  // until the program acknowledges one key
  std::chrono::seconds end{120};      // from the last key (or the window) until the program ends
  std::chrono::seconds stop{10};      // a program that is given up on, from the quit request to its end
};

// What a keyed script does besides sending its keys.
struct WindowScriptOptions {
  std::string environment;                 // assignments before the program
  std::string title = "Six Ember Shards";  // the window's title, where the program does not name it
  // Start a window manager (openbox) on the display before the program, and wait until it runs.
  bool window_manager = false;
  // Shell commands run once the window exists (`$w` names it), before the keys: they may wait up to
  // `waits.shown`, until `$until`, and stop the run with `give_up REASON`.
  std::string once_shown;
  WindowScriptWaits waits;
};

struct WindowScript {
  std::string text;                 // run by bash
  std::chrono::seconds time_limit;  // the longest the script's own waits add up to, and the display's start and stop
  std::filesystem::path log;        // the program's standard error
};

// The script: starts the window manager when asked; runs "$ORV2" with `arguments` (already quoted
// for the shell) and the options' environment before it, its standard error kept in `log` and
// copied to the script's own at the end; waits for the window with the options' title, runs the
// options' commands once it is shown, gives it the focus until the program is ready, then sends
// `keys` (xdotool key names, such as "F1" or "shift+equal") one at a time, each after the
// acknowledgement of the one before. Ends with the program's status, or 3 with the reason on
// standard error, followed by the program's state (with its threads' stacks where gdb is
// installed) and its log, when the program ended or stayed silent before its keys were through,
// or did not end in time after them.
WindowScript keyed_window_script(const std::string& arguments, const std::vector<std::string>& keys,
                                 const std::filesystem::path& log, const WindowScriptOptions& options = {});

// The virtual display's screen, as Xvfb's -screen takes it.
inline constexpr const char* kVirtualScreen = "1280x1024x24";

// Runs `script` with bash on a virtual X display of its own (a `screen` as Xvfb takes it, a server
// started from `xvfb`, the Xvfb program, and stopped at the end) in `dir`, with HOME in `dir`, ORV2 naming
// `program`, no display, video driver, configuration or sanitizer settings of the caller's, and
// leak checks off (the display's GL driver keeps allocations to the end of the process). Ends with
// the script's status, or 4 with the server's log when the display did not start. A run stopped at
// its limit says so on standard error.
ProgramRun run_in_virtual_display(const std::filesystem::path& xvfb, const std::string& program,
                                  const std::string& script, const TempDir& dir,
                                  std::chrono::seconds limit = kHangLimit, const std::string& screen = kVirtualScreen);
// The same for a keyed script, within its own limit; a run stopped there ends its standard error
// with the program's log.
ProgramRun run_in_virtual_display(const std::filesystem::path& xvfb, const std::string& program,
                                  const WindowScript& script, const TempDir& dir,
                                  const std::string& screen = kVirtualScreen);

// A value quoted for the shell: between single quotes, each single quote written as '\''.
std::string shell_quote(const std::string& value);

}  // namespace orv2::test
