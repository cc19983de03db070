#pragma once

// The settings a start begins with: the loaded file (or the defaults, with the reason kept when the
// file could not be used) and the command line's overrides on top.

#include <optional>
#include <string>

#include "desktop/cli/cli_options.hpp"
#include "desktop/settings/settings.hpp"

namespace orv2::desktop::app {

struct StartSettings {
  desktop::settings::Settings settings;   // after the overrides
  std::optional<std::string> load_error;  // why the file could not be used, when it could not

  // A file that exists but could not be used is never overwritten: it may hold the user's work
  // in a form this program does not read. Saving resumes only once the user resets the settings.
  bool may_save() const { return !load_error.has_value(); }
};

// The command line's overrides, in order: --scale sets an integer zoom, --fullscreen turns
// fullscreen on (never off), --filter sets the filter.
void apply_overrides(desktop::settings::Settings& settings, const desktop::cli::CliOptions& options);

// Loads the settings of `options.config`, falling back to the defaults, and applies the overrides.
StartSettings load_start_settings(const desktop::cli::CliOptions& options);

}  // namespace orv2::desktop::app
