// The installed games as the App finds them at start.

#include "desktop/app/app_core.hpp"
#include "desktop/install/cache_dirs.hpp"
#include "desktop/install/install_check.hpp"

namespace orv2::desktop::app {

void AppCore::check_installation_at_start() {
  install_status_.vivid_installed = settings_.vivid_installation.has_value();
  install_status_.vivid_on = settings_.vivid_mode;
  if (!settings_.vanilla) return;
  // Any failure is silent: the command line's asset folder is tried instead.
  const auto dir = install::vanilla_cache_dir(services_.import.local_app_data);
  if (!dir) return;
  const auto notes = [this](std::string_view line) {
    if (services_.import.print_out) services_.import.print_out(line);
  };
  if (!install::check_vanilla_install(*dir, *settings_.vanilla, notes)) return;
  cli_.assets = *dir;
  install_status_.installed = true;
}

}  // namespace orv2::desktop::app
