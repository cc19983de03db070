#pragma once

// Where a view of any size looks into a level: the view origin for a camera position, held
// inside the camera's bounds or blended between two bound sets while the camera changes
// screens, and the output-pixel offsets that move the background and the sprites by fractions
// of a view pixel.

#include <cstdint>

#include "core/camera/camera.hpp"

namespace orv2::render {

enum class ViewClass {
  Small,  // narrower than 160 or lower than 144
  Exact,  // 160 x 144, the console screen
  Large,  // at least 160 x 144 and not exactly that
};

struct ViewGeometry {
  int width = 160;   // console pixels
  int height = 144;  // console pixels

  ViewClass view_class() const;
  bool is_large() const { return view_class() == ViewClass::Large; }
  // Large views look a quarter of their extra height higher; others 0.
  int lift() const;
  // (w - 160) / 2 and (h - 144) / 2, truncating; negative for small views.
  int margin_x() const { return (width - 160) / 2; }
  int margin_y() const { return (height - 144) / 2; }
};

struct ViewPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};

struct ViewOffsets {
  std::int32_t origin_x = 0;  // level pixel shown at view pixel (0, 0)
  std::int32_t origin_y = 0;
  std::int32_t background_offset_x = 0;  // output pixels, the compositor's offsets
  std::int32_t background_offset_y = 0;
  std::int32_t sprite_offset_x = 0;  // output pixels added to every sprite tile's own offsets
  std::int32_t sprite_offset_y = 0;
  friend bool operator==(const ViewOffsets&, const ViewOffsets&) = default;
};

// The view origin for a camera position; large views are held inside the bounds.
ViewPoint camera_origin(ViewGeometry view, std::uint16_t camera_x, std::uint16_t camera_y,
                        std::int32_t view_y_bias, const camera::CameraBounds& bounds);

// Clamps an origin to the current rectangle; a rectangle narrower than the view centres it.
ViewPoint clamp_camera_origin(ViewGeometry view, std::int32_t x, std::int32_t y,
                              const camera::CameraBounds& bounds);

// Origin and offsets at output `scale` (at least 1), with the smoothing camera offsets.
ViewOffsets view_offsets(ViewGeometry view, std::uint16_t camera_x, std::uint16_t camera_y,
                         std::int32_t view_y_bias, const camera::CameraBounds& bounds, int scale,
                         std::int32_t camera_offset_x, std::int32_t camera_offset_y);

// The largest factor i <= n dividing n with w * h * i * i at most 0x100000 pixels; 1 when n < 2
// or none fits.
int best_supersample_factor(int width, int height, int n);

}  // namespace orv2::render
