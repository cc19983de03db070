#include "desktop/app/game_view.hpp"

#include <gtest/gtest.h>

namespace orv2::desktop::app {
namespace {

using settings::Zoom;

TEST(PlacePicture, ScalesCentresAndCaps) {
  struct Case {
    const char* name;
    std::uint32_t area_w, area_h, view_w, view_h;
    bool integer;
    Zoom zoom;
    PicturePlacement want;
  };
  const Case cases[] = {
      {"integer 5x in 1280x720", 1280, 720, 160, 144, true, {}, {800, 720, 240, 0, 5}},
      {"fitted, exactly 5x", 1280, 720, 160, 144, false, {}, {800, 720, 240, 0, 5}},
      {"fitted in 1300x720", 1300, 720, 160, 144, false, {}, {800, 720, 250, 0, 5}},
      {"zoom 3 caps the scale", 1280, 720, 160, 144, true, Zoom::integer(3), {480, 432, 400, 144, 3}},
      {"zoom 0 caps at 1", 1280, 720, 160, 144, true, Zoom::integer(0), {160, 144, 560, 288, 1}},
      {"zoom 1 caps at 1", 1280, 720, 160, 144, true, Zoom::integer(1), {160, 144, 560, 288, 1}},
      {"too narrow for one multiple", 150, 720, 160, 144, true, {}, {0, 0, 0, 0, 0}},
      {"fitted below one multiple", 80, 720, 160, 144, false, {}, {80, 72, 0, 324, 0}},
      {"empty area", 0, 720, 160, 144, true, {}, {0, 0, 0, 0, 0}},
      {"wide view", 1920, 1080, 256, 144, true, {}, {1792, 1008, 64, 36, 7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(place_picture(c.area_w, c.area_h, c.view_w, c.view_h, c.integer, c.zoom), c.want) << c.name;
  }
}

TEST(FileSelectClick, PicksTheTargetUnderThePointer) {
  // The 160 x 144 screen drawn 1:1 at (0, 0).
  struct Case {
    double x;
    bool vivid;
    std::uint8_t cursor_x;
    FileSelectTarget want;
  };
  const Case cases[] = {
      {10, false, 0, {0, 40}},  {60, false, 0, {0, 72}},  {119, false, 0, {0, 104}},
      {120, false, 0, {1, 0}},  {159, false, 0, {1, 0}},  {159, true, 170, {2, 1}},
      {150, true, 160, {1, 0}}, {150, true, 170, {2, 1}}, {150, true, 151, {1, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_select_target_for_click(c.x, 50, 0, 0, 160, 144, 160, 144, c.vivid, c.cursor_x), c.want)
        << "x " << c.x;
  }
  // The wider view's margins are outside the screen; so is a click outside the rectangle.
  EXPECT_EQ(file_select_target_for_click(10, 50, 0, 0, 256, 144, 256, 144, false, 0), std::nullopt);
  EXPECT_EQ(file_select_target_for_click(60 + 48, 50, 0, 0, 256, 144, 256, 144, false, 0),
            (FileSelectTarget{0, 72}));
  EXPECT_EQ(file_select_target_for_click(170, 50, 0, 0, 160, 144, 160, 144, false, 0), std::nullopt);
  // Scaled 5x at an offset.
  EXPECT_EQ(file_select_target_for_click(240 + 5 * 130.5, 100, 240, 0, 800, 720, 160, 144, false, 0),
            (FileSelectTarget{1, 0}));
  EXPECT_EQ(file_select_target_for_click(240 + 5 * 11.5, 100, 240, 0, 800, 720, 160, 144, false, 0),
            (FileSelectTarget{0, 40}));
}

// A window asked for a whole zoom draws the picture at that zoom under the toolbar it has at that
// width, one line or several; the toolbar gets at least 48 points, and the window is at least 480
// x 400. A zoom whose window would not fit the screen asks for the largest smaller zoom's window
// that does, where the picture fills the window at that scale.
TEST(ZoomWindowSize, MakesRoomForTheToolbarAtThatWidthWithinTheScreen) {
  // Eight items that take one line from 572 points on: at 480 they wrap to two lines (64 points).
  const ToolbarMeasures eight_items{{40, 90, 70, 60, 80, 50, 50, 60}, 8.0f, 4.0f, 22.0f, 8.0f, 8.0f};
  // Eight items of 140 points: three a line at 480, so three lines (90 points).
  const ToolbarMeasures wide_items{std::vector<float>(8, 140.0f), 8.0f, 4.0f, 22.0f, 8.0f, 8.0f};
  const std::optional<std::pair<float, float>> none;       // no screen known: nothing limits the size
  const std::pair<float, float> screen{1280.0f, 1024.0f};  // the usable inner size of a 1280 x 1024 screen
  const std::pair<float, float> small{600.0f, 500.0f};
  const std::pair<float, float> tiny{400.0f, 300.0f};  // below the smallest window
  struct Case {
    const char* name;
    std::pair<std::uint32_t, std::uint32_t> view;
    std::uint32_t factor;
    float pixels_per_point;
    ToolbarMeasures toolbar;
    std::optional<std::pair<float, float>> usable;
    std::pair<float, float> window;
    std::uint32_t drawn;  // the scale the picture is drawn at in that window
  };
  const std::vector<Case> cases = {
      {"not measured: 48 points", {160, 144}, 3, 1.0f, {}, none, {480.0f, 480.0f}, 3},
      {"not measured, at the smallest window", {160, 144}, 1, 1.0f, {}, none, {480.0f, 400.0f}, 1},
      {"not measured, two pixels a point", {160, 144}, 6, 2.0f, {}, none, {480.0f, 480.0f}, 6},
      {"one line at 640: 48 points", {160, 144}, 4, 1.0f, eight_items, none, {640.0f, 624.0f}, 4},
      {"two lines at 480", {160, 144}, 3, 1.0f, eight_items, none, {480.0f, 496.0f}, 3},
      {"two lines at 480, 1x", {160, 144}, 1, 1.0f, eight_items, none, {480.0f, 400.0f}, 1},
      {"two lines at 480, 2x", {160, 144}, 2, 1.0f, eight_items, none, {480.0f, 400.0f}, 2},
      {"three lines at 480", {160, 144}, 3, 1.0f, wide_items, none, {480.0f, 522.0f}, 3},
      {"two lines at 480 points of 2 pixels", {160, 144}, 6, 2.0f, eight_items, none, {480.0f, 496.0f}, 6},
      {"a wide view on one line", {256, 144}, 3, 1.0f, eight_items, none, {768.0f, 480.0f}, 3},
      {"8x on one line", {160, 144}, 8, 1.0f, wide_items, none, {1280.0f, 1200.0f}, 8},
      {"4x fits the screen", {160, 144}, 4, 1.0f, eight_items, screen, {640.0f, 624.0f}, 4},
      {"7x: too tall, 6x fits", {160, 144}, 7, 1.0f, eight_items, screen, {960.0f, 912.0f}, 6},
      {"8x: too wide and too tall", {160, 144}, 8, 1.0f, eight_items, screen, {960.0f, 912.0f}, 6},
      {"8x, toolbar not measured", {160, 144}, 8, 1.0f, {}, screen, {960.0f, 912.0f}, 6},
      {"6x in exactly its room", {160, 144}, 6, 1.0f, eight_items, {{960.0f, 912.0f}}, {960.0f, 912.0f}, 6},
      {"6x a point short", {160, 144}, 6, 1.0f, eight_items, {{960.0f, 911.0f}}, {800.0f, 768.0f}, 5},
      // 7x at 560 points wraps the toolbar to two lines, and 568 points are too tall.
      {"8x at two pixels a point", {160, 144}, 8, 2.0f, eight_items, small, {480.0f, 496.0f}, 6},
      {"a wide view, too wide only", {256, 144}, 6, 1.0f, eight_items, screen, {1280.0f, 768.0f}, 5},
      {"a screen below the smallest window", {160, 144}, 3, 1.0f, {}, tiny, {480.0f, 400.0f}, 2},
  };
  for (const Case& c : cases) {
    const std::pair<float, float> window =
        zoom_window_size(c.view, c.factor, c.pixels_per_point, c.toolbar, c.usable);
    EXPECT_EQ(window, c.window) << c.name;
    // The central area below the toolbar the window then has, in pixels, holds the zoom asked for,
    // or the largest whole scale below it that fits.
    const float toolbar = toolbar_height(c.toolbar, window.first);
    const PicturePlacement placed =
        place_picture(saturating_u32(window.first * c.pixels_per_point),
                      saturating_u32((window.second - toolbar) * c.pixels_per_point), c.view.first,
                      c.view.second, true, settings::Zoom::integer(static_cast<std::uint8_t>(c.factor)));
    EXPECT_EQ(placed.drawn_scale, c.drawn) << c.name;
  }
  EXPECT_EQ(stepped_zoom(3, +1), 4);
  EXPECT_EQ(stepped_zoom(1, -1), 1);
  EXPECT_EQ(stepped_zoom(0, +1), 1);
  EXPECT_EQ(stepped_zoom(8, +1), 8);
}

// A saved window larger than the screen it starts on is fitted to it: an integer zoom gets the
// window of the largest zoom up to the saved one that fits, Auto the saved size cut to the screen.
// A window that fits keeps its size.
TEST(StartWindowSize, FitsASavedWindowLargerThanTheScreen) {
  // Eight items that take one line from 572 points on: at 480 they wrap to two lines (64 points).
  const ToolbarMeasures eight_items{{40, 90, 70, 60, 80, 50, 50, 60}, 8.0f, 4.0f, 22.0f, 8.0f, 8.0f};
  using Size = std::pair<float, float>;
  const Size large{1280.0f, 1024.0f};
  const Size small{640.0f, 480.0f};
  const Size narrow{900.0f, 1000.0f};
  const Size tiny{400.0f, 300.0f};  // below the smallest window
  const settings::Zoom fit;         // Auto
  const auto fixed = [](std::uint8_t factor) { return settings::Zoom::integer(factor); };
  struct Case {
    const char* name;
    Size saved;
    settings::Zoom zoom;
    Size usable;
    std::optional<Size> window;  // the size asked for; none keeps the saved one
  };
  const Case cases[] = {
      {"6x on a large screen", {960, 912}, fixed(6), large, std::nullopt},
      {"Auto, exactly the screen", {1280, 1024}, fit, large, std::nullopt},
      {"a resized window at 2x that fits", {1000, 700}, fixed(2), large, std::nullopt},
      {"6x on a small screen: 2x fits", {960, 912}, fixed(6), small, Size{480, 400}},
      {"6x too wide only: 5x fits", {960, 912}, fixed(6), narrow, Size{800, 768}},
      {"2x in a window resized past the screen", {1400, 700}, fixed(2), large, Size{480, 400}},
      {"Auto on a small screen", {960, 912}, fit, small, Size{640, 480}},
      {"Auto too wide only", {1600, 600}, fit, large, Size{1280, 600}},
      {"Auto on a screen below the smallest window", {960, 912}, fit, tiny, Size{480, 400}},
      {"6x on a screen below the smallest window", {960, 912}, fixed(6), tiny, Size{480, 400}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(start_window_size(c.saved, c.zoom, {160, 144}, 1.0f, eight_items, c.usable), c.window)
        << c.name;
  }
}

}  // namespace
}  // namespace orv2::desktop::app
