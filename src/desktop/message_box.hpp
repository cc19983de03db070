#pragma once

// The native message box for failures: error icon, one OK button, no owner window.

#include <string_view>

namespace orv2::desktop {

// Shows the box and returns once the user has closed it; returns at once when no box can be shown
// (no display, for instance).
void show_error_message_box(std::string_view title, std::string_view text);

}  // namespace orv2::desktop
