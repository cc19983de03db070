/*
 * Checks `usable_inner_size` and `position_within` on a bare 1280 x 1024 screen and on the same
 * screen under a 27-point top panel, with and without a frame.
 */
#include "desktop/window/screen_fit.hpp"

#include <gtest/gtest.h>

namespace orv2::desktop::window {
namespace {

// A 1280 x 1024 screen with a 27-point panel along its top, and a window manager's frame of a
// 28-point title bar and 1-point borders.
constexpr ScreenRect kBare{0, 0, 1280, 1024};
// The panel takes 27 points off the top: y = 27 and height 1024 - 27 = 997.
constexpr ScreenRect kUnderPanel{0, 27, 1280, 997};
constexpr FrameExtents kNoFrame{};
// The order is top, left, bottom, right: a 28-point title bar and 1-point borders.
constexpr FrameExtents kFrame{28, 1, 1, 1};

TEST(ScreenFit, UsableInnerSizeLeavesRoomForTheFrame) {
  struct Case {
    const char* name;
    ScreenRect usable;
    FrameExtents frame;
    std::pair<float, float> want;
  };
  // Panel and frame: 1280 - 1 - 1 = 1278 and 997 - 28 - 1 = 968. A 20-point square with the frame
  // leaves 18 across, and 20 - 29 = -9 down, which clamps to 0.
  const Case cases[] = {
      {"bare screen", kBare, kNoFrame, {1280.0f, 1024.0f}},
      {"panel and frame", kUnderPanel, kFrame, {1278.0f, 968.0f}},
      {"a frame larger than the area", {0, 0, 20, 20}, kFrame, {18.0f, 0.0f}},
  };
  for (const Case& c : cases) EXPECT_EQ(usable_inner_size(c.usable, c.frame), c.want) << c.name;
}

TEST(ScreenFit, WindowMovesAsLittleAsKeepsItOnItsScreen) {
  struct Case {
    const char* name;
    std::pair<int, int> at;    // inner top-left
    std::pair<int, int> size;  // inner size
    ScreenRect usable;
    FrameExtents frame;
    std::pair<int, int> want;
  };
  // Frame and panel kept clear: the outer x is max(0, min(299, 1280 - 1280)) = 0, giving 1; the
  // outer y is max(27, min(72, 1024 - 997)) = 27, giving 27 + 28 = 55. On the second display, x is
  // min(3000, 3200 - 800) = 2400.
  const Case cases[] = {
      {"fits where it is", {240, 152}, {800, 720}, kBare, kNoFrame, {240, 152}},
      {"grown past the right and bottom edges", {240, 152}, {1120, 1024}, kBare, kNoFrame, {160, 0}},
      {"the whole screen", {240, 152}, {1280, 1024}, kBare, kNoFrame, {0, 0}},
      {"frame and panel kept clear", {300, 100}, {1278, 968}, kUnderPanel, kFrame, {1, 55}},
      {"title bar under the panel", {100, 30}, {640, 480}, kUnderPanel, kFrame, {100, 55}},
      {"larger than the screen: top-left on it", {100, 100}, {2000, 1500}, kBare, kNoFrame, {0, 0}},
      {"past the top-left corner", {-50, -20}, {640, 480}, kBare, kNoFrame, {0, 0}},
      {"on a second display", {3000, 50}, {800, 600}, {1280, 0, 1920, 1080}, kNoFrame, {2400, 50}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(position_within(c.at.first, c.at.second, c.size.first, c.size.second, c.usable, c.frame),
              c.want)
        << c.name;
  }
}

}  // namespace
}  // namespace orv2::desktop::window
