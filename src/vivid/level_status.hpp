#pragma once

// The colour level's status bar drawn apart from the strip: two outlined groups of its tiles in
// the top corners of the window layer, shaded as the monochrome game shades them and coloured
// through the level's status-row attributes.

#include <cstdint>
#include <span>
#include <vector>

#include "core/video/vqx.hpp"
#include "vivid/level_presentation.hpp"

namespace orv2::vivid {

// Draws the status row `hud_tiles` (20 tile numbers, digits written) as the left group at view x 8
// and the right group at view x width - 40, each with a one-pixel outline, into `window` (width x
// height samples, row-major). A tile's pixels come from the level's live monochrome tile data
// (console 0x8800 onwards; tile t >= 128 at 0x8800 + 16(t - 128), t < 128 at 0x9000 + 16t) and
// are shaded through the background palette register byte; a non-zero shade is set with the
// column's status-row attribute (priority bit, palette). Outline pixels take colour 0 of the
// palette of the set pixel they border. A tile outside the tile data draws nothing. `mask` is
// working memory the caller may keep between frames.
void outline_vivid_tiles(std::span<const std::uint8_t> hud_tiles, int width, int height,
                         std::span<video::VqxSample> window, std::span<const std::uint8_t> live_tiles,
                         std::uint8_t palette_register, const LevelPresentation& level,
                         std::vector<video::VqxSample>& mask);

}  // namespace orv2::vivid
