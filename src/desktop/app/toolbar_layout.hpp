#pragma once

// The toolbar across the top of the window, laid out without the GUI: its items run left to right
// and wrap onto further lines when the window is too narrow. The window shell measures the items
// once with the GUI's font and style; this then tells how many lines they take and how tall the
// panel is at any width, so that a window size asked for can make room for the toolbar it will
// have at that width.

#include <cstddef>
#include <vector>

namespace orv2::desktop::app {

// The toolbar's measures, in points.
struct ToolbarMeasures {
  std::vector<float> item_widths;  // each item, left to right
  float item_spacing = 0.0f;       // between two items on one line
  float line_spacing = 0.0f;       // between two lines
  float line_height = 0.0f;        // one line: the height of a framed button
  float padding_x = 0.0f;          // the panel's margin left and right
  float padding_y = 0.0f;          // the panel's margin above and below
};

// The number of lines the items take in a panel `panel_width` points wide: an item goes beside the
// one before when it ends within the right margin there, else it starts a new line (an item wider
// than the panel has a line of its own). 0 without items.
std::size_t toolbar_lines(const ToolbarMeasures& toolbar, float panel_width);

// The panel's height in points at `panel_width`: its margins and its lines with the spacing between
// them; 0 without items.
float toolbar_height(const ToolbarMeasures& toolbar, float panel_width);

}  // namespace orv2::desktop::app
