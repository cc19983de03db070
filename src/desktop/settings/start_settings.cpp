/*
 * Builds the settings the program starts with: loads the config file named by the options, keeping
 * any load error while the settings stay as constructed, then applies the command-line overrides
 * on top of either.
 */
#include "desktop/settings/start_settings.hpp"

namespace orv2::desktop {

void apply_overrides(Settings& settings, const CliOptions& options) {
  if (options.scale) settings.zoom = Zoom::integer(*options.scale);
  if (options.fullscreen) settings.fullscreen = true;
  if (options.filter) settings.filter = *options.filter;
}

StartSettings load_start_settings(const CliOptions& options) {
  StartSettings start;
  if (auto loaded = Settings::load(options.config)) {
    start.settings = std::move(*loaded);
  } else {
    start.load_error = std::move(loaded.error());
  }
  apply_overrides(start.settings, options);
  return start;
}

}  // namespace orv2::desktop
