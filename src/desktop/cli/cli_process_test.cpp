// The built program run as a child process, with no display and per-user folders in a temporary
// folder, so that nothing of the user's own settings is read or written.

#if !defined(_WIN32) && defined(ORV2_EXE)

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

extern char** environ;

namespace orv2::desktop::cli {
namespace {

struct ProgramRun {
  int status = -1;  // exit status, or -1 when the program did not end normally
  bool timed_out = false;
  std::string out;
  std::string err;
};

// Far more than any run takes; a run that needs it has hung.
constexpr std::chrono::seconds kTimeLimit{20};

// Variables the child never inherits: a display would open real windows; the folders come from `home`.
constexpr const char* kDropped[] = {"DISPLAY", "WAYLAND_DISPLAY", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};

ProgramRun run_orv2(const std::vector<std::string>& args, const test::TempDir& dir, bool with_home = true) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool dropped = false;
    for (const char* d : kDropped) dropped = dropped || name == d;
    if (!dropped) env.push_back(entry);
  }
  if (with_home) env.push_back("HOME=" + dir.path().string());

  std::vector<std::string> argv_text = {ORV2_EXE};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const std::string out_path = (dir / "stdout.txt").string();
  const std::string err_path = (dir / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ProgramRun run;
  if (spawned != 0) {
    run.err = std::strerror(spawned);
    return run;
  }
  // A program that hangs is stopped, and its run reported as not ended normally.
  int wait_status = 0;
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  while (waitpid(pid, &wait_status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &wait_status, 0);
      run.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
  run.out = test::read_text(out_path);
  run.err = test::read_text(err_path);
  return run;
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

TEST(ProgramEntry, AcceptedOptionsEndWithSuccessAndCreateNothing) {
  test::TempDir dir;
  for (const auto& args : std::vector<std::vector<std::string>>{
           {}, {"--room", "+9"}, {"--room", "09"}, {"--filter", "vqt-4h", "--scale", "3", "--fullscreen"},
           {"--smoke-frames", "5", "--screenshot", "shot.png"}}) {
    const ProgramRun run = run_orv2(args, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
  }
  // A missing settings file is not created by loading it.
  EXPECT_FALSE(std::filesystem::exists(dir / ".config/orv2-port"));
  EXPECT_FALSE(std::filesystem::exists(dir / ".local/share/orv2-port"));
}

TEST(ProgramEntry, UnusableSettingsFileIsLeftAsItWas) {
  test::TempDir dir;
  const std::string text = "{\"version\": 3, \"volume\": }\n";
  const auto path = dir.write(".config/orv2-port/config/settings.json", text);
  const ProgramRun run = run_orv2({"--scale", "2"}, dir);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(test::read_text(path), text);
}

// A settings file that cannot be read whole (an endless device, a pipe with no writer, a file far
// too large) is refused at once, without reading it, and one nested far too deep is refused
// without walking it: the start goes on with the defaults, keeping the reason for the window, and
// the file is left as it was.
TEST(ProgramEntry, SpecialHugeAndDeepSettingsFilesDoNotStopTheStart) {
  test::TempDir dir;
  const auto pipe = dir / "pipe.json";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const auto huge = dir.write("huge.json", "{" + std::string(8u << 20, ' ') + "}");
  // An unknown key holding 100,000 nested arrays: about 200 KB, well under the size limit.
  const std::string deep_text = "{\"deep\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}";
  const auto deep = dir.write("deep.json", deep_text);
  for (const std::string& config : {std::string("/dev/zero"), pipe.string(), huge.string(), deep.string()}) {
    const ProgramRun run = run_orv2({"--config", config}, dir);
    EXPECT_FALSE(run.timed_out) << config;
    EXPECT_EQ(run.status, 0) << config << ": " << run.err;
    EXPECT_EQ(run.err, "") << config;
  }
  struct stat info {};
  ASSERT_EQ(stat(pipe.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(std::filesystem::file_size(huge), (8u << 20) + 2);
  EXPECT_EQ(test::read_text(deep), deep_text);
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
