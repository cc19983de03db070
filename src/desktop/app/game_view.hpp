#pragma once

// Where the game picture goes in the window's central area, and what a click on it means. Pure
// arithmetic on physical pixels, so that the window code only paints what this decides.

#include <cstdint>
#include <optional>
#include <utility>

#include "desktop/app/tick_input.hpp"
#include "desktop/app/toolbar_layout.hpp"
#include "desktop/settings/settings.hpp"

namespace orv2::desktop::app {

// A float size or position as a whole number of pixels: negative and NaN give 0, large values
// saturate.
std::uint32_t saturating_u32(double value);

// The picture's size and offset inside the area, in physical pixels.
struct PicturePlacement {
  std::uint32_t width = 0;  // drawn width; 0 when no picture fits
  std::uint32_t height = 0;
  std::uint32_t offset_x = 0;  // from the area's left edge
  std::uint32_t offset_y = 0;
  std::uint32_t drawn_scale = 0;  // drawn width / view width, whole division

  friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};

// The placement of a view_width x view_height picture in an area of area_width x area_height
// physical pixels: scaled to fit, floored to a whole multiple with integer scaling, capped by an
// integer zoom, and centred.
PicturePlacement place_picture(std::uint32_t area_width, std::uint32_t area_height, std::uint32_t view_width,
                               std::uint32_t view_height, bool integer_scaling, const settings::Zoom& zoom);

// A rectangle in physical pixels.
struct PixelRect {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The file-select target of a click at view pixel (view_x, view_y) of a view_width x
// view_height picture (the 160 x 144 screen is centred in it). `vivid` and `cursor_x` (the
// figure's x) shift clicks when the colour file select scrolls. None outside the screen.
std::optional<FileSelectTarget> file_select_target_for_click(double click_x, double click_y, double rect_left,
                                                             double rect_top, double rect_width,
                                                             double rect_height, std::uint32_t view_width,
                                                             std::uint32_t view_height, bool vivid,
                                                             std::uint8_t cursor_x);

// The window's inner size in points for zoom factor `factor`: the view at that scale, at least 480
// points wide, with room above it for the toolbar at that width (48 points, or more where the
// toolbar wraps onto more lines than fit there), and at least 400 points high. The picture is then
// drawn at that scale whether the toolbar is shown or not.
//
// `usable` is the largest inner size the window's screen holds, when known: a zoom whose window
// does not fit there asks for the window of the largest smaller zoom that fits, so that the picture
// fills its window at a whole scale; where not even zoom 1's window fits, zoom 1's window.
std::pair<float, float> zoom_window_size(std::pair<std::uint32_t, std::uint32_t> view, std::uint32_t factor,
                                         float pixels_per_point, const ToolbarMeasures& toolbar,
                                         std::optional<std::pair<float, float>> usable = std::nullopt);

// The window a start gives a saved inner size `window` that does not fit `usable`, the largest
// inner size the screen holds: with an integer zoom the window of the largest zoom up to it that
// fits (zoom_window_size); with Auto the saved size cut to the screen, at least the smallest window.
// None when the saved window fits: it keeps its size.
std::optional<std::pair<float, float>> start_window_size(
    std::pair<float, float> window, const settings::Zoom& zoom, std::pair<std::uint32_t, std::uint32_t> view,
    float pixels_per_point, const ToolbarMeasures& toolbar, std::pair<float, float> usable);

// The zoom factor of one + or - press: one step from the scale the picture is drawn at (whatever
// the zoom asked for, Auto too), clamped to 1..8.
std::uint8_t stepped_zoom(std::uint32_t drawn_scale, int delta);

}  // namespace orv2::desktop::app
