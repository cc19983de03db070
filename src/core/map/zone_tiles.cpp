#include "core/map/zone_tiles.hpp"

namespace orv2::map {
namespace {

// The three animated screens and where their frames lie in the table.
struct ZoneAnimation {
  std::uint8_t screen;       // zone screen number
  std::size_t pair;          // index of its (active, frame) pair in the state
  std::size_t table_offset;  // first record in the table
  std::size_t record_bytes;  // bytes per frame record
  std::uint8_t last_frame;   // highest valid frame number
  std::size_t first_slot;    // slot of the record's tile at +0x00
  std::size_t second_slot;   // slot of the record's tile at +0x20, or 0 for none
};

constexpr std::array<ZoneAnimation, 3> kZoneAnimations = {{
    // screen pair table  record last  slot+00 slot+20
    {1, 0, 0x000, 64, 11, 0x8E, 0x9E},
    {2, 1, 0x300, 64, 3, 0x82, 0x92},
    {5, 2, 0x400, 32, 3, 0x100, 0},
}};

constexpr std::size_t kMinTiles = 258;
constexpr std::size_t kSecondTileOffset = 0x20;

void decode_into(video::TileSet& tiles, std::size_t slot, std::span<const std::uint8_t> table,
                 std::size_t at) {
  tiles[slot] = video::decode_tile(table.subspan(at).first<video::kTileBytes>());
}

}  // namespace

bool patch_map_state_tiles(const ZoneAnimationState& state, std::uint8_t screen, video::TileSet& tiles,
                           std::span<const std::uint8_t> table) {
  if (tiles.size() < kMinTiles || table.size() != kZoneAnimationTableBytes) return false;
  for (const auto& zone : kZoneAnimations) {
    if (zone.screen != screen) continue;
    if (!state.active(zone.pair)) return true;
    const std::uint8_t frame = state.frame(zone.pair);
    if (frame > zone.last_frame) return false;
    const std::size_t record = zone.table_offset + zone.record_bytes * frame;
    decode_into(tiles, zone.first_slot, table, record);
    if (zone.second_slot != 0) decode_into(tiles, zone.second_slot, table, record + kSecondTileOffset);
    return true;
  }
  return true;
}

}  // namespace orv2::map
