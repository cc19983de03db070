#include "tests/support/window_script.hpp"

#include <array>

namespace orv2::test {
namespace {

constexpr std::array<const char*, 7> kDropped{"DISPLAY",         "WAYLAND_DISPLAY", "HOME",
                                              "XDG_CONFIG_HOME", "XDG_DATA_HOME",   "ASAN_OPTIONS",
                                              "SDL_VIDEODRIVER"};

// The longest the virtual display may take to accept connections, and the room beyond a keyed
// script's own waits for it to start and stop.
constexpr std::chrono::seconds kDisplayStart{30};
constexpr std::chrono::seconds kDisplayRoom{60};
// The longest a script that gives up spends on the program's stacks.
constexpr std::chrono::seconds kStackSample{30};

std::string seconds_text(std::chrono::seconds s) { return std::to_string(s.count()); }

}  // namespace

ProgramRun run_in_virtual_display(const std::filesystem::path& xvfb, const std::string& program,
                                  const std::string& script, const TempDir& dir, std::chrono::seconds limit,
                                  const std::string& screen) {
  std::vector<std::string> env = environment_without(kDropped);
  env.push_back("HOME=" + dir.path().string());
  env.push_back("ORV2=" + program);
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  // The server picks a free display number itself (-displayfd), atomically, and writes it once it
  // accepts connections: runs started side by side never share a display, as two `xvfb-run -a`
  // picking the same free number would. It never resets (-noreset): a server resets whenever its
  // last client leaves, and a client connecting meanwhile (the program after a script's xdotool
  // call, or the message box after the program's own first connection) lost its connection.
  const std::string number_file = shell_quote((dir / "display-number").string());
  const std::string server_log = shell_quote((dir / "display-server.log").string());
  const std::string wrapped =
      "rm -f " + number_file + "\n" + shell_quote(xvfb.string()) +
      " -displayfd 3 -screen 0 " + shell_quote(screen) + " -nolisten tcp -noreset 3>" + number_file + " 2>" + server_log +
      " & server=$!\n"
      "until=$((SECONDS + " + seconds_text(kDisplayStart) + "))\n"
      "until grep -q '^[0-9][0-9]*$' " + number_file + " 2>/dev/null; do\n"
      "  if ! kill -0 \"$server\" 2>/dev/null || [ \"$SECONDS\" -ge \"$until\" ]; then\n"
      "    echo 'The virtual display did not start:' >&2; cat " + server_log + " >&2\n"
      "    kill \"$server\" 2>/dev/null; exit 4\n"
      "  fi\n"
      "  sleep 0.05\n"
      "done\n"
      "export DISPLAY=\":$(cat " + number_file + ")\"\n"
      "( " + script + "\n); status=$?\n"
      // Asked to stop, the server takes its lock file and socket with it.
      "kill \"$server\" 2>/dev/null; wait \"$server\"\n"
      "exit \"$status\"";
  ProgramRun result = run_program({"/bin/bash", "-c", wrapped}, env, dir, limit);
  if (result.timed_out) result.err += "\nThe run was stopped after " + seconds_text(limit) + " s\n";
  return result;
}

ProgramRun run_in_virtual_display(const std::filesystem::path& xvfb, const std::string& program,
                                  const WindowScript& script, const TempDir& dir, const std::string& screen) {
  ProgramRun result = run_in_virtual_display(xvfb, program, script.text, dir, script.time_limit, screen);
  if (result.timed_out) result.err += "The program's log:\n" + read_text(script.log);
  return result;
}

std::string shell_quote(const std::string& value) {
  std::string quoted = "'";
  for (const char c : value) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

WindowScript keyed_window_script(const std::string& arguments, const std::vector<std::string>& keys,
                                 const std::filesystem::path& log, const WindowScriptOptions& options) {
  const WindowScriptWaits& waits = options.waits;
  const std::string& title = options.title;
  const std::string log_file = shell_quote(log.string());
  std::string script;
  if (options.window_manager) {
    // Its own session management and its output are of no use here; it ends with the display.
    script += "openbox --sm-disable >/dev/null 2>&1 &\n"
              "until=$((SECONDS + " + seconds_text(waits.manager) + "))\n"
              "until wmctrl -m >/dev/null 2>&1; do\n"
              "  [ \"$SECONDS\" -lt \"$until\" ] || { echo " +
              shell_quote("The window manager did not start within " + seconds_text(waits.manager) + " s") +
              " >&2; exit 3; }\n"
              "  sleep 0.1\n"
              "done\n";
  }
  script +=
      "log=" + log_file + "\n" + "ORV2_AWAIT_KEYS=" + std::to_string(keys.size()) + " " + options.environment +
      " \"$ORV2\" " + arguments +
      " 2>\"$log\" & pid=$!\n"
      // Stops the program (a quit request, then for good) and ends the script with the reason, the
      // time it took, where the program was (its state, and where gdb is installed its threads'
      // stacks) and the program's own lines.
      "give_up() {\n"
      "  echo \"$1 (after $SECONDS s)\" >&2\n"
      "  ps -o pid,stat,wchan:24,etime,time,args -p \"$pid\" >&2 2>/dev/null\n"
      "  if command -v gdb >/dev/null && kill -0 \"$pid\" 2>/dev/null; then\n"
      "    timeout " + seconds_text(kStackSample) +
      " gdb -p \"$pid\" -batch -ex 'thread apply all bt 14' 2>/dev/null | grep -e '^Thread' -e '^#' >&2\n"
      "  fi\n"
      "  kill \"$pid\" 2>/dev/null\n"
      "  local until=$((SECONDS + " +
      seconds_text(waits.stop) +
      "))\n"
      "  while kill -0 \"$pid\" 2>/dev/null && [ \"$SECONDS\" -lt \"$until\" ]; do sleep 0.1; done\n"
      "  kill -KILL \"$pid\" 2>/dev/null; wait \"$pid\"\n"
      "  echo \"The program's log:\" >&2; cat \"$log\" >&2; exit 3\n"
      "}\n"
      // Whether at least $2 lines of the log match $1.
      "logged() { [ \"$(grep -c -e \"$1\" \"$log\")\" -ge \"$2\" ]; }\n"
      // Waits up to $3 seconds for `logged $1 $2`; fails when the time is up or the program ended
      // without it.
      "await() {\n"
      "  local until=$((SECONDS + $3))\n"
      "  until logged \"$1\" \"$2\"; do\n"
      "    kill -0 \"$pid\" 2>/dev/null || { logged \"$1\" \"$2\"; return; }\n"
      "    [ \"$SECONDS\" -lt \"$until\" ] || return 1\n"
      "    sleep 0.1\n"
      "  done\n"
      "}\n"
      "until=$((SECONDS + " +
      seconds_text(waits.window) +
      "))\n"
      // The program names its window ("Window: 0x..."); a search by the title is the fallback.
      "while :; do\n"
      "  w=$(sed -n 's/^Window: //p' \"$log\" | head -1)\n"
      "  [ -n \"$w\" ] || w=$(xdotool search --name " +
      shell_quote(title) +
      " 2>/dev/null | head -1)\n"
      "  [ -n \"$w\" ] && break\n"
      "  kill -0 \"$pid\" 2>/dev/null || give_up 'The program ended before its window opened'\n"
      "  [ \"$SECONDS\" -lt \"$until\" ] || give_up " +
      shell_quote("No window appeared within " + seconds_text(waits.window) + " s") +
      "\n"
      "  sleep 0.1\n"
      "done\n";
  if (!options.once_shown.empty()) {
    script += "until=$((SECONDS + " + seconds_text(waits.shown) + "))\n" + options.once_shown + "\n";
  }
  if (!keys.empty()) {
    // Without a window manager nobody else hands out the focus: ask again until the program reads
    // keys.
    script += "until=$((SECONDS + " + seconds_text(waits.ready) +
              "))\n"
              "while :; do\n"
              "  timeout 5 xdotool windowfocus --sync \"$w\" 2>/dev/null\n"
              "  await '^Ready for input$' 1 2 && break\n"
              "  kill -0 \"$pid\" 2>/dev/null || give_up 'The program ended before it read keys'\n"
              "  [ \"$SECONDS\" -lt \"$until\" ] || give_up " +
              shell_quote("The program did not read keys within " + seconds_text(waits.ready) + " s") +
              "\n"
              "done\n";
  }
  int sent = 0;
  for (const std::string& key : keys) {
    ++sent;
    script += "xdotool key --window \"$w\" " + shell_quote(key) + "\n" + "await '^Key: ' " + std::to_string(sent) +
              " " + seconds_text(waits.each_key) + " || give_up " +
              shell_quote("The program did not read key " + key + " within " + seconds_text(waits.each_key) + " s") +
              "\n";
  }
  script += "until=$((SECONDS + " + seconds_text(waits.end) +
            "))\n"
            "while kill -0 \"$pid\" 2>/dev/null; do\n"
            "  [ \"$SECONDS\" -lt \"$until\" ] || give_up " +
            shell_quote("The program did not end within " + seconds_text(waits.end) + " s after " +
                        (keys.empty() ? "its window opened" : "its last key")) +
            "\n"
            "  sleep 0.1\n"
            "done\n"
            "wait \"$pid\"; status=$?\ncat \"$log\" >&2\nexit \"$status\"\n";
  // The ready wait may overrun by one focus request and one poll; give_up adds its stack sample
  // and its stop.
  const std::chrono::seconds ready_overrun{keys.empty() ? 0 : 8};
  const auto key_waits = waits.each_key * static_cast<long>(keys.size());
  const std::chrono::seconds manager = options.window_manager ? waits.manager : std::chrono::seconds{};
  const std::chrono::seconds shown = options.once_shown.empty() ? std::chrono::seconds{} : waits.shown;
  return WindowScript{script,
                      manager + waits.window + shown + (keys.empty() ? std::chrono::seconds{} : waits.ready) +
                          ready_overrun +
                          key_waits + waits.end + kStackSample + waits.stop + kDisplayRoom,
                      log};
}

}  // namespace orv2::test
