#pragma once

#include <string>

#include "desktop/app/app_core.hpp"

namespace orv2::desktop::app {

// The GAME page's line under the original game's row: the import's error, else "Required" while
// no game is installed, else the title imported in this run (empty after a restart).
std::string install_status_text(const InstallStatus& status);

}  // namespace orv2::desktop::app
