/*
 * Loads the settings file, keeping the defaults and the error when loading fails, then applies the
 * command-line overrides in either case.
 */
#include "desktop/app/start_settings.hpp"

namespace orv2::desktop::app {

void apply_overrides(desktop::settings::Settings& settings, const desktop::cli::CliOptions& options) {
  if (options.scale) settings.zoom = desktop::settings::Zoom::integer(*options.scale);
  if (options.fullscreen) settings.fullscreen = true;
  if (options.filter) settings.filter = *options.filter;
}

StartSettings load_start_settings(const desktop::cli::CliOptions& options) {
  StartSettings start;
  if (auto loaded = desktop::settings::Settings::load(options.config)) {
    start.settings = std::move(*loaded);
  } else {
    start.load_error = std::move(loaded.error());
  }
  // Overrides apply even after a failed load, so `--fullscreen` still holds over the defaults.
  apply_overrides(start.settings, options);
  return start;
}

}  // namespace orv2::desktop::app
