#pragma once

// The ending's picture as the console shows it: the background from the display's tile data and
// tile map with its scroll and a per-line wave, and the 40 sprite entries under the console's
// limit of ten sprites per line and its priority rules.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/ending/ending_display.hpp"
#include "core/ending/ending_scene.hpp"
#include "core/video/picture.hpp"

namespace orv2::ending {

// Offsets of the wave by (frame / 4 + line) mod 16.
inline constexpr std::array<std::int8_t, 16> kWaveTable{0, 5,  9,  12,  13,  12,  9,  5,
                                                        0, -5, -9, -12, -13, -12, -9, -5};
// The console shows at most this many sprites on one line.
inline constexpr std::size_t kSpritesPerLine = 10;

// The sprites that cover one line, in entry order.
struct LineSprites {
  std::array<std::uint8_t, kSpritesPerLine> index{};  // entry numbers
  std::size_t count = 0;
};

// The entries with entry y - 16 <= line < entry y - 8 (so an all-zero entry never covers a
// line), the first ten in entry order.
LineSprites sprites_on_line(std::span<const video::OamEntry, kEndingSprites> entries, int line);

// The ending at width x height: drawn only in the top-left 160 x 144, the rest the background's
// colour 0. Before step 5, without assets, or with the display or the background off, every
// pixel is the lightest (grey 0xFF, token 0). Token mode gives background shades 0..3, object
// palette 0 as 4..7 and object palette 1 as 8..11.
video::ShadeFrame render_ending(const EndingDisplay& display, const EndingScene& scene, int width, int height,
                                bool token_mode);

}  // namespace orv2::ending
