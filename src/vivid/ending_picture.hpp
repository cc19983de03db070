#pragma once

// The ending in the colour edition's colours. The ending runs on the game's monochrome data; this
// picture recognises which transfers it has made by comparing the live tiles and map with the
// known sources, puts the colour image's version of each in their place, and draws them with the
// attributes and palettes of the ending's step: 160 x 144, centred in the view on black.

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "core/ending/ending_assets.hpp"
#include "core/ending/ending_render.hpp"
#include "core/level/level_context.hpp"
#include "vivid/presentation.hpp"
#include "vivid/screen_picture.hpp"

namespace orv2::vivid {

// `length` bytes of the colour image at (bank, banked address), or "Vivid ending assets require
// re-import".
std::expected<std::span<const std::uint8_t>, std::string> vivid_ending_bank_slice(const Presentation& presentation,
                                                                                  std::uint8_t bank,
                                                                                  std::uint16_t address,
                                                                                  std::size_t length);

// The sprites drawn on line y: of the entries whose rows cover it, the first 10 in entry order,
// ordered by x and, for equal x, by entry order (the first ends on top).
struct LineOrder {
  std::array<std::size_t, ending::kSpritesPerLine> index{};
  std::size_t count = 0;
};
LineOrder ending_line_sprites(std::span<const video::OamEntry> entries, int y);

// The ending running in `level` at width x height; `pristine` is the asset store's ending (none
// when the folder has none) and `player_lists` the player's sprite mappings. With `reference`
// no sprites are drawn.
PictureResult render_vivid_ending(const level::LevelContext& level, const ending::EndingAssets* pristine,
                                  const Presentation& presentation, const SpriteMappingSet& player_lists, int width,
                                  int height, bool reference);

}  // namespace orv2::vivid
