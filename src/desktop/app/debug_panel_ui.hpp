#pragma once

// The debug panel drawn with the GUI toolkit (the desktop build only): thin widget code over the
// panel's model. Each call draws one frame of it and gives the request its controls made, if any.

#include <optional>

#include "desktop/app/debug_panel.hpp"

struct ImFont;

namespace orv2::desktop::app {

class AppCore;

// While the App's debug flag is set: the window "Debug · F1" (360 points wide at first, its
// close button clearing the flag) with the panel inside. `monospace` draws the readouts; none
// keeps the current font.
std::optional<DebugAction> debug_window(AppCore& app, ImFont* monospace);

// The panel's content inside the current window.
std::optional<DebugAction> debug_panel_ui(AppCore& app, ImFont* monospace);

}  // namespace orv2::desktop::app
