#include "desktop/window/app_icon.hpp"

namespace orv2::desktop::window {
namespace {

constexpr int abs_int(int v) { return v < 0 ? -v : v; }

// Drawn once at compile time: a round dark badge, a diamond-shaped gem with a lighter left
// facet, a bright upper rim and a transparent corner outside the badge.
constexpr std::array<std::uint8_t, kIconBytes> draw_icon() {
  std::array<std::uint8_t, kIconBytes> rgba{};
  for (int y = 0; y < kIconSide; ++y) {
    for (int x = 0; x < kIconSide; ++x) {
      // Doubled coordinates around the centre (15.5, 15.5) keep the arithmetic whole.
      const int dx = 2 * x - 31;
      const int dy = 2 * y - 31;
      std::uint8_t r = 0, g = 0, b = 0, a = 0;
      if (dx * dx + dy * dy <= 31 * 31) {
        r = 0x24, g = 0x18, b = 0x20, a = 0xFF;  // badge
        const int gem = abs_int(dx) * 3 + abs_int(dy) * 2;
        if (gem <= 52) {
          if (dy < -6 && gem > 40) {
            r = 0xFF, g = 0xE0, b = 0x90;  // rim
          } else if (dx < 0) {
            r = 0xFF, g = 0xA0, b = 0x30;  // lit facet
          } else {
            r = 0xD0, g = 0x50, b = 0x10;  // shaded facet
          }
        }
      }
      const auto at = static_cast<std::size_t>((y * kIconSide + x) * 4);
      rgba[at] = r;
      rgba[at + 1] = g;
      rgba[at + 2] = b;
      rgba[at + 3] = a;
    }
  }
  return rgba;
}

constexpr std::array<std::uint8_t, kIconBytes> kIcon = draw_icon();

}  // namespace

const std::array<std::uint8_t, kIconBytes>& app_icon_rgba() { return kIcon; }

}  // namespace orv2::desktop::window
