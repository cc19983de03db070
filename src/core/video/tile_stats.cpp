/*
 * Gathers tile-map statistics with fixed 256-entry tables indexed by tile id, so a map of any
 * length costs one pass plus a scan of the table. used_tile_set fills a presence table and hands
 * it to present_tile_ids, whose scan in id order yields ascending ids with duplicates removed.
 */
#include "core/video/tile_stats.hpp"

namespace orv2::video {

TileCount most_common_tile(std::span<const std::uint8_t> tile_map) {
  std::array<std::uint32_t, 256> bins{};
  for (const std::uint8_t tile : tile_map) {
    ++bins[tile];
  }
  TileCount best{0, 0};
  for (std::size_t id = 0; id < bins.size(); ++id) {
    // Using >= lets a later id with an equal count replace the best, so ties and the all-zero
    // empty table both end on the highest such id.
    if (bins[id] >= best.count) {
      best = {bins[id], static_cast<std::uint8_t>(id)};
    }
  }
  return best;
}

std::vector<std::uint8_t> present_tile_ids(const std::array<bool, 256>& present) {
  std::vector<std::uint8_t> ids;
  for (std::size_t id = 0; id < present.size(); ++id) {
    if (present[id]) {
      ids.push_back(static_cast<std::uint8_t>(id));
    }
  }
  return ids;
}

std::vector<std::uint8_t> used_tile_set(std::span<const std::uint8_t> tile_map) {
  // Marking rather than counting makes repeated ids collapse to one entry.
  std::array<bool, 256> present{};
  for (const std::uint8_t tile : tile_map) {
    present[tile] = true;
  }
  return present_tile_ids(present);
}

}  // namespace orv2::video
