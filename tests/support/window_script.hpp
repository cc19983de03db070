#pragma once

// Shell scripts that drive the built program in a real window on a virtual X display with keys
// sent through xdotool, in step with the program: the program, told through ORV2_AWAIT_KEYS how
// many presses to expect, says "Ready for input" once it reads keys and "Key: NAME" for each press
// it read, and counts its --smoke-frames from the last one. Each key goes out after the line of
// the one before, so the presses land in frames that count and the screenshot is taken a fixed
// number of frames after them, on a fast or a loaded machine, with or without a window manager.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::test {

// The script: runs "$ORV2" with `arguments` (already quoted for the shell), `environment`
// (assignments) before it, its standard error kept in `log` and copied to the script's own at the
// end; waits for the window titled `title`, gives it the focus until the program is ready, then
// sends `keys` (xdotool key names, such as "F1" or "shift+equal") one at a time, each after the
// acknowledgement of the one before. Ends with the program's status, or 3 with the reason on
// standard error when the program ended or stayed silent before its keys were through.
std::string keyed_window_script(const std::string& arguments, const std::vector<std::string>& keys,
                                const std::filesystem::path& log, const std::string& environment = "",
                                const std::string& title = "Six Ember Shards");

// Runs `script` with bash on a virtual X display (1280x1024, started by `xvfb_run`) in `dir`, with
// HOME in `dir`, ORV2 naming `program`, no display, configuration or sanitizer settings of the
// caller's, and leak checks off (the display's GL driver keeps allocations to the end of the
// process). The script's own status goes through a file: xvfb-run answers 5 instead of it when
// removing its temporary folder fails, which happens now and then on a busy machine.
ProgramRun run_in_virtual_display(const std::filesystem::path& xvfb_run, const std::string& program,
                                  const std::string& script, const TempDir& dir);

// A value quoted for the shell: between single quotes, each single quote written as '\''.
std::string shell_quote(const std::string& value);

}  // namespace orv2::test
