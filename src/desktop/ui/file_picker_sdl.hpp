#pragma once

// The in-app file browser's modal window in Dear ImGui. The browser's state and its navigation
// live in app::FilePicker; this only draws it and turns clicks and keys into its calls.

#include "desktop/app/app_core.hpp"
#include "desktop/app/file_picker.hpp"

namespace orv2::desktop::ui {

// Draws the browser over everything, centred, and returns what this frame gave: nothing yet, a
// cancel (the "×" or "Cancel" button, Escape, a click outside the window) or a chosen file. A
// browser that has reported a result draws nothing and reports nothing.
app::FilePickerResult file_picker_ui(app::FilePicker& picker);

// The App's file browser while it is open, its outcome handed back to the App. Called once per
// frame outside any window, after the menus.
void show_file_browser(app::AppCore& app);

}  // namespace orv2::desktop::ui
