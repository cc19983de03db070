/*
 * start copies the assets in and sets the start values. clear_sprites clamps the count to 40
 * before zeroing, so a count above the array size never writes past the entries.
 */
#include "core/ending/ending_display.hpp"

#include <algorithm>

namespace orv2::ending {

void EndingDisplay::start(const AssetFile& file) {
  assets = file;
  background_on = 1;
  unsigned_tiles = 0;
  sprites_on = 1;
  background_layer = 1;
  sprites = {};
  display_on = 1;
  bgp = 0xE1;
  obp0 = 0xD2;
  obp1 = 0x39;
  scroll_x = 0;
  scroll_y = 0;
  batch_y = kBatchTop;
}

void EndingDisplay::clear_sprites() {
  const auto used = static_cast<std::size_t>(std::min<std::uint64_t>(sprite_count, kEndingSprites));
  std::fill_n(sprites.begin(), used, video::OamEntry{});
  sprite_count = 0;
}

}  // namespace orv2::ending
