/*
 * Counts the lines the toolbar items take by greedy wrapping. Each item goes beside the one before
 * unless it would pass the right margin, and then starts a new line at the left margin. The height
 * adds both vertical margins, the lines and the gaps between lines.
 */
#include "desktop/app/toolbar_layout.hpp"

namespace orv2::desktop::app {

std::size_t toolbar_lines(const ToolbarMeasures& toolbar, float panel_width) {
  if (toolbar.item_widths.empty()) return 0;
  const float right_edge = panel_width - toolbar.padding_x;
  std::size_t lines = 1;
  float end = toolbar.padding_x + toolbar.item_widths.front();
  for (std::size_t i = 1; i < toolbar.item_widths.size(); ++i) {
    const float width = toolbar.item_widths[i];
    const float beside = end + toolbar.item_spacing;
    if (beside + width <= right_edge) {
      end = beside + width;
    } else {
      ++lines;
      end = toolbar.padding_x + width;
    }
  }
  return lines;
}

float toolbar_height(const ToolbarMeasures& toolbar, float panel_width) {
  const std::size_t lines = toolbar_lines(toolbar, panel_width);
  if (lines == 0) return 0.0f;
  const auto n = static_cast<float>(lines);
  // Four lines with 22-point lines, margins of 8 and spacing of 4 give 16 + 88 + 12 = 116.
  return 2.0f * toolbar.padding_y + n * toolbar.line_height + (n - 1.0f) * toolbar.line_spacing;
}

}  // namespace orv2::desktop::app
