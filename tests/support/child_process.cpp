/*
 * Runs test programs as POSIX child processes with posix_spawn. Their standard output and error
 * are redirected into files of a temporary folder, and the child is polled until it exits or a
 * time limit passes. The child leads its own process group, so a timeout and the cleanup
 * afterwards reach every process it started. Helpers build an environment from the current one and
 * search PATH. On other systems all three are stubs that report nothing found or no run.
 */
#include "tests/support/child_process.hpp"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace orv2::test {

#if !defined(_WIN32)

// The name is the text before the first '='; an entry with no '=' is compared whole. Matching is
// exact and case-sensitive.
std::vector<std::string> environment_without(std::span<const char* const> dropped) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool drop = false;
    for (const char* d : dropped) drop = drop || name == d;
    if (!drop) env.push_back(entry);
  }
  return env;
}

ProgramRun run_program(const std::vector<std::string>& argv_text, const std::vector<std::string>& env,
                       const TempDir& dir, std::chrono::seconds limit) {
  // Local copies keep the strings alive and give mutable char pointers through posix_spawn. Both
  // arrays end with a null pointer as exec requires.
  std::vector<std::string> args = argv_text;
  std::vector<std::string> vars = env;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : vars) envp.push_back(e.data());
  envp.push_back(nullptr);

  const std::string out_path = (dir / "stdout.txt").string();
  const std::string err_path = (dir / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The files are opened in the child as descriptors 1 and 2 and truncated, so output from an
  // earlier run in the same folder does not remain.
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The child leads a process group of its own, so a hung run is stopped with everything it
  // started (a virtual display, a shell).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  // argv[0] is taken as the path as it stands, with no PATH search. A nonzero result is an error
  // number, kept as the error text while status stays -1.
  const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ProgramRun run;
  if (spawned != 0) {
    run.err = std::strerror(spawned);
    return run;
  }
  int wait_status = 0;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // waitpid with WNOHANG returns 0 while the child runs, so the child is checked every 5 ms. On
  // timeout the negative pid signals the whole group, and a blocking wait reaps the child.
  while (waitpid(pid, &wait_status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &wait_status, 0);
      run.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Whatever the child left behind in its group goes with it (a virtual display server whose
  // starter ended early). Asked first, so that a display server removes its lock and socket: left
  // behind, they would pile up and push every later display's number further out.
  if (kill(-pid, SIGTERM) == 0) {
    const auto grace = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (kill(-pid, 0) == 0 && std::chrono::steady_clock::now() < grace) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(-pid, SIGKILL);
  }
  // Only a normal exit sets status; a death by signal leaves -1.
  if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
  run.out = read_text(out_path);
  run.err = read_text(err_path);
  return run;
}

std::optional<std::filesystem::path> find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::string list = path;
  std::size_t start = 0;
  // The loop runs until start passes the end, so an element after the last ':' is tried too. The
  // end > start test skips empty elements: "/a::/b" tries /a and /b only.
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    const std::filesystem::path candidate = std::filesystem::path(list.substr(start, end - start)) / name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

#else

std::vector<std::string> environment_without(std::span<const char* const>) { return {}; }

ProgramRun run_program(const std::vector<std::string>&, const std::vector<std::string>&, const TempDir&,
                       std::chrono::seconds) {
  return ProgramRun{-1, false, {}, "child processes are not run on this system"};
}

std::optional<std::filesystem::path> find_on_path(const std::string&) { return std::nullopt; }

#endif

}  // namespace orv2::test
