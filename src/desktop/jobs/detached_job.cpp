/*
 * Runs job bodies on detached threads through a replaceable starter, and turns the starter's
 * std::system_error into text that names the thread.
 */
#include "desktop/jobs/detached_job.hpp"

#include <system_error>
#include <thread>

#include <fmt/format.h>

namespace orv2::desktop::jobs {

void start_system_thread(JobBody body) { std::thread(std::move(body)).detach(); }

std::expected<void, std::string> start_detached_job(std::string_view name, JobBody body,
                                                    const ThreadStarter& starter) {
  try {
    starter(std::move(body));
  } catch (const std::system_error& error) {
    // Only std::system_error is caught; anything else the starter throws reaches the caller.
    return std::unexpected(fmt::format("Could not start the {} thread: {}", name, error.code().message()));
  }
  return {};
}

}  // namespace orv2::desktop::jobs
