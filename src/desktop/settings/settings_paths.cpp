#include "desktop/settings/settings.hpp"
#include "platform/folders.hpp"

namespace orv2::desktop::settings {

std::expected<SettingsPaths, std::string> settings_paths() {
  const auto roaming = platform::roaming_app_data_dir();
  const auto local = platform::local_app_data_dir();
  if (!roaming || !local) return std::unexpected(std::string("Cannot find the user configuration directory"));
  SettingsPaths paths;
  paths.settings = *roaming / "orv2-port" / "config" / "settings.json";
  // One piece with its forward slash, as the layout gives it.
  paths.save = *local / "orv2-port" / "data" / "saves/default.sav";
  return paths;
}

}  // namespace orv2::desktop::settings
