#include "desktop/window/app_icon.hpp"

namespace orv2::desktop::window {
namespace {

constexpr int abs_int(int v) { return v < 0 ? -v : v; }

// One pixel of the drawing `side` pixels square, into `rgba` at `at`. The shapes are laid out for
// 32 pixels (a span of 31 between the outer pixel centres) and scaled by span / 31, with both
// sides of each comparison multiplied out so that the arithmetic stays whole.
template <class Pixels>
constexpr void draw_pixel(Pixels& rgba, int side, int x, int y) {
  const int span = side - 1;
  // Doubled coordinates around the centre keep the arithmetic whole.
  const int dx = 2 * x - span;
  const int dy = 2 * y - span;
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  if (dx * dx + dy * dy <= span * span) {
    r = 0x24, g = 0x18, b = 0x20, a = 0xFF;  // badge
    const int gem = (abs_int(dx) * 3 + abs_int(dy) * 2) * 31;
    if (gem <= 52 * span) {
      if (dy * 31 < -6 * span && gem > 40 * span) {
        r = 0xFF, g = 0xE0, b = 0x90;  // rim
      } else if (dx < 0) {
        r = 0xFF, g = 0xA0, b = 0x30;  // lit facet
      } else {
        r = 0xD0, g = 0x50, b = 0x10;  // shaded facet
      }
    }
  }
  const auto at = static_cast<std::size_t>((y * side + x) * 4);
  rgba[at] = r;
  rgba[at + 1] = g;
  rgba[at + 2] = b;
  rgba[at + 3] = a;
}

// Drawn once at compile time.
constexpr std::array<std::uint8_t, kIconBytes> draw_window_icon() {
  std::array<std::uint8_t, kIconBytes> rgba{};
  for (int y = 0; y < kIconSide; ++y) {
    for (int x = 0; x < kIconSide; ++x) draw_pixel(rgba, kIconSide, x, y);
  }
  return rgba;
}

constexpr std::array<std::uint8_t, kIconBytes> kIcon = draw_window_icon();

}  // namespace

const std::array<std::uint8_t, kIconBytes>& app_icon_rgba() { return kIcon; }

std::vector<std::uint8_t> draw_app_icon(int side) {
  if (side < 1 || side > 256) return {};
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) draw_pixel(rgba, side, x, y);
  }
  return rgba;
}

}  // namespace orv2::desktop::window
