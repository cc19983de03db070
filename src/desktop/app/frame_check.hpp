#pragma once

// The validation run's proof that what the GPU showed is what the engine composed: the game
// rectangle of a window screenshot compared with the CPU picture, pixel for pixel.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/app/game_view.hpp"

namespace orv2::desktop::app {

// An RGBA picture, four bytes per pixel (red, green, blue, alpha), rows top to bottom.
struct RgbaPicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
};

// The CPU picture uploaded in the frame the screenshot was asked for, and where it was drawn.
struct SubmittedView {
  RgbaPicture picture;
  PixelRect game_rect;  // physical pixels
};

// Nothing when every game pixel of the screenshot is the view's nearest sample (one step of
// difference per colour channel allowed, alpha exactly 255), else the failure line.
std::expected<void, std::string> check_frame_against_view(const RgbaPicture& screenshot, const SubmittedView& view);

// Writes the picture as an 8-bit RGBA PNG file, creating or truncating it; the file system's or
// the encoder's message on failure.
std::expected<void, std::string> save_png(const std::filesystem::path& path, const RgbaPicture& picture);

}  // namespace orv2::desktop::app
