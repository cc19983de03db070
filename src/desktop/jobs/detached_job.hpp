#pragma once

// Background jobs run on detached threads: nothing joins them, the window keeps at most a job's
// cancel flag. A job ends after its last send.

#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace orv2::desktop::jobs {

using JobBody = std::function<void()>;

// Starts a thread for one job body; throws std::system_error when the system refuses, as
// std::thread does. Tests stand in for the system here.
using ThreadStarter = std::function<void(JobBody body)>;

// The system's threads, detached at once.
void start_system_thread(JobBody body);

// Runs `body` on a new detached thread. A refused thread creation is the program's end: the text
// "Could not start the {name} thread: {system text}" goes back to the caller, which stops the
// program with it.
std::expected<void, std::string> start_detached_job(std::string_view name, JobBody body,
                                                    const ThreadStarter& starter = start_system_thread);

}  // namespace orv2::desktop::jobs
