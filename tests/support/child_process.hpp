#pragma once

// A program run as a child process with a chosen environment, its output kept in files of a
// temporary folder. POSIX systems only; elsewhere a run reports that it cannot start.

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"

namespace orv2::test {

struct ProgramRun {
  int status = -1;  // exit status, or -1 when the program did not end normally
  bool timed_out = false;  // stopped when its time limit ran out
  std::string out;
  std::string err;
};

// The process's environment without the variables named in `dropped`, as NAME=value entries.
std::vector<std::string> environment_without(std::span<const char* const> dropped);

// Far more than a run of the program takes, even on a loaded machine: a run that needs it has hung.
inline constexpr std::chrono::seconds kHangLimit{180};

// Runs argv[0] (a path) with the arguments and environment given and waits for it; standard
// output and error go to files in `dir`. After `limit` the run is stopped with every process it
// started.
ProgramRun run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env, const TempDir& dir,
                       std::chrono::seconds limit = kHangLimit);

// The full path of a program on PATH, or none.
std::optional<std::filesystem::path> find_on_path(const std::string& name);

}  // namespace orv2::test
