/*
 * Picks the row's text by priority: error first, then install state, then title.
 */
#include "desktop/app/install_status_text.hpp"

namespace orv2::desktop::app {

std::string install_status_text(const InstallStatus& status) {
  if (!status.error.empty()) return status.error;
  if (!status.installed) return "Required";
  return status.title;
}

}  // namespace orv2::desktop::app
