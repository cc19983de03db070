#ifndef _WIN32

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>

#include "platform/file_dialog.hpp"

extern char** environ;

namespace orv2::platform {
namespace {

// The first executable regular file named "zenity" in the folders of `search_path`; an empty
// entry is the working folder, as the shell takes it.
std::optional<std::string> find_zenity(std::string_view search_path) {
  if (search_path.empty()) return std::nullopt;
  std::size_t start = 0;
  while (start <= search_path.size()) {
    const std::size_t end = std::min(search_path.find(':', start), search_path.size());
    std::string folder(search_path.substr(start, end - start));
    const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/zenity";
    struct stat info {};
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

// Runs the program with its standard output read back whole; none when it cannot be started or
// does not exit with status 0.
std::optional<std::string> run_for_output(const std::string& program, const std::vector<std::string>& arguments) {
  int pipe_ends[2];
  // Both ends close on exec: no other child inherits the write end and holds the read open; the
  // copy made onto the child's standard output stays open in it.
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return std::nullopt;

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
  // The toolkit's warnings are not the user's business.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  if (spawned != 0) {
    ::close(pipe_ends[0]);
    return std::nullopt;
  }

  std::string output;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(pipe_ends[0], chunk, sizeof chunk);
    if (n > 0) {
      output.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipe_ends[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

}  // namespace

std::optional<std::filesystem::path> run_zenity_file_dialog(const FileDialogRequest& request,
                                                            std::string_view search_path) {
  const auto zenity = find_zenity(search_path);
  if (!zenity) return std::nullopt;
  auto output = run_for_output(*zenity, zenity_arguments(request));
  if (!output) return std::nullopt;
  if (!output->empty() && output->back() == '\n') output->pop_back();
  if (output->empty()) return std::nullopt;
  return std::filesystem::path(*output);
}

std::optional<std::filesystem::path> run_native_file_dialog(const FileDialogRequest& request) {
  const char* path = std::getenv("PATH");
  return run_zenity_file_dialog(request, path != nullptr ? path : "");
}

}  // namespace orv2::platform

#endif
