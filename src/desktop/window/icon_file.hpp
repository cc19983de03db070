#pragma once

// The Windows icon file (.ico) of the executable's icon resource: a group of square 32-bit
// images, each a bottom-up BGRA bitmap with its transparency mask.

#include <cstdint>
#include <vector>

namespace orv2::desktop::window {

// One square picture of the group: rows top to bottom, four bytes per pixel (red, green, blue,
// alpha).
struct IconImage {
  int side = 0;  // 1..256 pixels
  std::vector<std::uint8_t> rgba;
};

// The file's bytes: the directory (reserved 0, type 1, the count), one 16-byte entry per image
// (width and height with 256 written as 0, no palette, one plane, 32 bits, the image's size and
// offset), then the images in the same order.
std::vector<std::uint8_t> windows_icon_file(const std::vector<IconImage>& images);

// The program's icon at every side of the group.
std::vector<IconImage> app_icon_group();

}  // namespace orv2::desktop::window
