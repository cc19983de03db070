#pragma once

// The window: opens it with the settings' size and options, runs the App in it until it closes,
// and gives the App's stored failure, or the window system's own, as the run's error.

#include <expected>
#include <string>

#include "desktop/cli/cli_options.hpp"

namespace orv2::desktop::window {

std::expected<void, std::string> run_app(const cli::CliOptions& options);

}  // namespace orv2::desktop::window
