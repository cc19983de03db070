/*
 * Checks a window screenshot against the CPU game picture by nearest sampling. Each screenshot
 * pixel in the game rectangle is compared with the view pixel under its centre, and the first
 * pixel that differs by more than one in any colour channel, or whose alpha is not 255, is
 * reported with its coordinates and both colours. Rectangles of the wrong shape or position all
 * get one fixed message.
 */
#include "desktop/app/frame_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace orv2::desktop::app {
namespace {

constexpr const char* kRectangleMismatch = "Game rectangle does not match the submitted game view";

std::string rgba_list(const std::uint8_t* p) { return fmt::format("[{}, {}, {}, {}]", p[0], p[1], p[2], p[3]); }

// The bytes are widened to int, so the difference cannot wrap around.
bool channel_close(std::uint8_t a, std::uint8_t b) { return std::abs(int{a} - int{b}) <= 1; }

}  // namespace

std::expected<void, std::string> check_frame_against_view(const RgbaPicture& screenshot, const SubmittedView& view) {
  const RgbaPicture& v = view.picture;
  const PixelRect& r = view.game_rect;
  const std::uint64_t w = v.width;
  const std::uint64_t h = v.height;
  // A zero width or height is rejected here, before anything is divided by w, h or the rectangle
  // size.
  if (v.pixels.size() != w * h * 4 || r.width == 0 || r.height == 0 || w == 0 || h == 0) {
    return std::unexpected(kRectangleMismatch);
  }
  // The rectangle must keep the view's aspect ratio to within one row: a 160 x 144 view drawn 480
  // wide expects round(144 * 480 / 160) = 432 rows, so 433 passes this test and 434 fails.
  const double expected_height = std::max(0.0, std::round(static_cast<double>(h) * r.width / static_cast<double>(w)));
  // 64-bit sums keep x + width from overflowing before they are compared with the screenshot's
  // size.
  if (std::abs(static_cast<double>(r.height) - expected_height) > 1.0 ||
      std::uint64_t{r.x} + r.width > screenshot.width || std::uint64_t{r.y} + r.height > screenshot.height ||
      screenshot.pixels.size() < std::uint64_t{screenshot.width} * screenshot.height * 4) {
    return std::unexpected(kRectangleMismatch);
  }
  for (std::uint64_t j = 0; j < r.height; ++j) {
    // Centre sampling gives floor(h * (2j + 1) / (2 * rows)); for h = 12 and 36 rows, j = 4 gives
    // 12 * 9 / 72 = 1. min() guards the last row.
    const std::uint64_t vy = std::min(h - 1, h * (2 * j + 1) / (2 * std::uint64_t{r.height}));
    for (std::uint64_t i = 0; i < r.width; ++i) {
      const std::uint64_t vx = std::min(w - 1, w * (2 * i + 1) / (2 * std::uint64_t{r.width}));
      const std::uint8_t* want = &v.pixels[(vy * w + vx) * 4];
      const std::uint64_t sx = r.x + i;
      const std::uint64_t sy = r.y + j;
      const std::uint8_t* got = &screenshot.pixels[(sy * screenshot.width + sx) * 4];
      if (got[3] != 255 || !channel_close(got[0], want[0]) || !channel_close(got[1], want[1]) ||
          !channel_close(got[2], want[2])) {
        return std::unexpected(
            fmt::format("GPU pixel mismatch at {},{}: {}, expected {}", sx, sy, rgba_list(got), rgba_list(want)));
      }
    }
  }
  return {};
}

}  // namespace orv2::desktop::app
