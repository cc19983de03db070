#include "tests/support/window_script.hpp"

#include <array>
#include <fstream>
#include <optional>

namespace orv2::test {
namespace {

constexpr std::array<const char*, 6> kDropped{"DISPLAY",         "WAYLAND_DISPLAY", "HOME",
                                              "XDG_CONFIG_HOME", "XDG_DATA_HOME",   "ASAN_OPTIONS"};

std::optional<int> read_status(const std::filesystem::path& path) {
  std::ifstream in(path);
  int status = 0;
  if (!(in >> status)) return std::nullopt;
  return status;
}

}  // namespace

ProgramRun run_in_virtual_display(const std::filesystem::path& xvfb_run, const std::string& program,
                                  const std::string& script, const TempDir& dir) {
  std::vector<std::string> env = environment_without(kDropped);
  env.push_back("HOME=" + dir.path().string());
  env.push_back("ORV2=" + program);
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  const std::filesystem::path status_file = dir / "script-status";
  std::filesystem::remove(status_file);
  const std::string wrapped =
      "( " + script + "\n); status=$?; echo \"$status\" > '" + status_file.string() + "'; exit \"$status\"";
  ProgramRun result =
      run_program({xvfb_run.string(), "-a", "-s", "-screen 0 1280x1024x24", "bash", "-c", wrapped}, env, dir);
  if (const std::optional<int> status = read_status(status_file)) result.status = *status;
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

std::string keyed_window_script(const std::string& arguments, const std::vector<std::string>& keys,
                                const std::filesystem::path& log, const std::string& environment,
                                const std::string& title) {
  const std::string log_file = shell_quote(log.string());
  std::string script =
      "log=" + log_file + "\n" + "ORV2_AWAIT_KEYS=" + std::to_string(keys.size()) + " " + environment +
      " \"$ORV2\" " + arguments +
      " 2>\"$log\" & pid=$!\n"
      // Stops the program and ends the script with the reason and the program's own lines.
      "give_up() { echo \"$1\" >&2; kill \"$pid\" 2>/dev/null; wait \"$pid\"; cat \"$log\" >&2; exit 3; }\n"
      // Waits up to $3 tenths of a second (a minute by default) for at least $2 lines of the log
      // to match $1; fails when the program ended first.
      "await() {\n"
      "  for i in $(seq 1 \"${3:-600}\"); do\n"
      "    [ \"$(grep -c -e \"$1\" \"$log\")\" -ge \"$2\" ] && return 0\n"
      "    kill -0 \"$pid\" 2>/dev/null || return 1\n"
      "    sleep 0.1\n"
      "  done\n"
      "  return 1\n"
      "}\n"
      "for i in $(seq 1 600); do\n"
      "  w=$(xdotool search --name " +
      shell_quote(title) +
      " 2>/dev/null | head -1)\n"
      "  [ -n \"$w\" ] && break\n"
      "  kill -0 \"$pid\" 2>/dev/null || give_up 'The program ended before its window opened'\n"
      "  sleep 0.1\n"
      "done\n"
      "[ -n \"$w\" ] || give_up 'No window appeared'\n";
  if (!keys.empty()) {
    // Without a window manager nobody else hands out the focus: ask again until the program reads
    // keys.
    script +=
        "ready=\n"
        "for i in $(seq 1 60); do\n"
        "  timeout 5 xdotool windowfocus --sync \"$w\" 2>/dev/null\n"
        "  if await '^Ready for input$' 1 10; then ready=1; break; fi\n"
        "  kill -0 \"$pid\" 2>/dev/null || break\n"
        "done\n"
        "[ -n \"$ready\" ] || give_up 'The program never read keys'\n";
  }
  int sent = 0;
  for (const std::string& key : keys) {
    ++sent;
    script += "xdotool key --window \"$w\" " + shell_quote(key) + "\n" + "await '^Key: ' " +
              std::to_string(sent) + " || give_up " + shell_quote("The program did not read key " + key) +
              "\n";
  }
  script += "wait \"$pid\"; status=$?\ncat \"$log\" >&2\nexit \"$status\"\n";
  return script;
}

}  // namespace orv2::test
