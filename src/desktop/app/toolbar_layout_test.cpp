#include "desktop/app/toolbar_layout.hpp"

#include <gtest/gtest.h>

namespace orv2::desktop::app {
namespace {

// Four items 40, 100, 60 and 60 points wide, 8 apart on a line and 4 between lines, in 22-point
// lines with margins of 8: on one line they end at 8 + 40 + 8 + 100 + 8 + 60 + 8 + 60 = 292, so
// a panel of 300 holds them exactly.
ToolbarMeasures four_items() { return {{40.0f, 100.0f, 60.0f, 60.0f}, 8.0f, 4.0f, 22.0f, 8.0f, 8.0f}; }

TEST(ToolbarLayout, ItemsWrapWhereTheNextOneWouldPassTheRightMargin) {
  struct Case {
    const char* name;
    ToolbarMeasures toolbar;
    float panel_width;
    std::size_t lines;
    float height;
  };
  const std::vector<Case> cases = {
      {"all on one line", four_items(), 800.0f, 1, 38.0f},
      {"the last item ends on the margin", four_items(), 300.0f, 1, 38.0f},
      {"the last item a point past it", four_items(), 299.0f, 2, 64.0f},
      // 8 + 40 + 8 + 100 = 156 ends the first line; 60 + 8 + 60 fit beside each other below.
      {"two lines of two", four_items(), 164.0f, 2, 64.0f},
      {"one item a line", four_items(), 120.0f, 4, 116.0f},
      // The 100-point item fills a line of its own even where it does not fit.
      {"narrower than an item", four_items(), 50.0f, 4, 116.0f},
      {"no panel width", four_items(), 0.0f, 4, 116.0f},
      {"no items", ToolbarMeasures{{}, 8.0f, 4.0f, 22.0f, 8.0f, 8.0f}, 800.0f, 0, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toolbar_lines(c.toolbar, c.panel_width), c.lines) << c.name;
    EXPECT_EQ(toolbar_height(c.toolbar, c.panel_width), c.height) << c.name;
  }
}

}  // namespace
}  // namespace orv2::desktop::app
