/*
 * Builds a MapSim and moves its state in and out. make sets the start-up values. from_player and
 * copy_to_player exchange node, coins, lives, power-up and progress with the player. load_progress
 * and to_save_slot go through a save slot. set_node places scroll and cursor from a node's record
 * in the node table. copy_without_scripts strips the shared castle scripts, and
 * refresh_shard_markers turns the progress copy's shard bits into hub object figures.
 */
#include "core/map_sim/map_sim.hpp"

#include <algorithm>

#include "core/map_sim/node_tables.hpp"
#include "core/map_sim/screen_tables.hpp"

namespace orv2::map_sim {
namespace {

// The shard marker objects 4..9 and the progress byte each one shows.
constexpr std::array<std::size_t, 6> kMarkerProgressBytes{9, 5, 14, 17, 23, 29};
// Figure given to the marker of a collected shard.
constexpr std::uint8_t kShardFigure = 2;

}  // namespace

MapSim MapSim::make() {
  MapSim map;
  // Every patch slot starts empty and every zone figure hidden; the zone bytes other than the four
  // set below stay 0.
  map.slots.ids.fill(kEmptySlot);
  map.figures.fill(ZoneFigure{0, 0, kHidden});
  map.hub_objects = kHubObjectDefaults;
  map.clocks.long_countdown = 40;
  map.zone[zone_byte::kWandererCountdown] = 1;
  map.zone[zone_byte::kBandMiddle] = 23;
  map.zone[zone_byte::kScreen7BackgroundPalette] = kScreen7PlainPalettes.first;
  map.zone[zone_byte::kScreen7SpritePalette] = kScreen7PlainPalettes.second;
  return map;
}

MapSim MapSim::from_player(const player::PlayerSim& player) {
  MapSim map = make();
  map.node = player.map_node;
  // Read from the player here, but copy_to_player does not write it back.
  map.arrival_handled = player.arrival_handled;
  map.coins_low = player.coins_low;
  map.coins_high = player.coins_high;
  map.lives = player.lives;
  // The player's power-up is kept as room_index, which picks a coin room script byte.
  map.room_index = player.power;
  map.progress = player.progress;
  return map;
}

void MapSim::copy_to_player(player::PlayerSim& player) const {
  player.map_node = node;
  player.coins_low = coins_low;
  player.coins_high = coins_high;
  player.lives = lives;
  player.power = room_index;
  player.progress = progress;
}

bool MapSim::load_progress(std::span<const std::uint8_t> slot, std::span<const std::uint8_t> node_records) {
  // Validation comes before any write, so a rejected slot leaves every field as it was.
  if (!save::SaveSlot::is_valid(slot)) return false;
  // The slot: node at +0, the progress block at +8, coins at +64 (low) and +65 (high).
  node = slot[0];
  // Lives are not part of what is read; the map keeps its own.
  std::copy_n(slot.begin() + 8, progress.size(), progress.begin());
  coins_low = slot[64];
  coins_high = slot[65];
  // set_node only moves scroll and cursor: if the node has no whole record, node changes while the
  // scroll and cursor keep their old values.
  set_node(node, node_records);
  return true;
}

save::SaveSlot MapSim::to_save_slot(std::uint8_t session_lives, std::uint8_t stages,
                                    std::uint8_t last) const {
  return save::SaveSlot::build(node, progress, coins_low, coins_high, stages, session_lives, last);
}

void MapSim::set_node(std::uint8_t at, std::span<const std::uint8_t> node_records) {
  if (at >= kNodeRecords) return;
  const std::size_t base = std::size_t{at} * kNodeRecordBytes;
  // Both guards must pass: the node number must be below kNodeRecords and its whole record must
  // fit in the span. With 8-byte records, node 5 needs bytes 40..47, so a 48-byte table holds it
  // and a 47-byte one does not.
  if (base + kNodeRecordBytes > node_records.size()) return;
  // A record: scroll x and y (big-endian), cursor x, cursor y, two unread bytes.
  const auto record = node_records.subspan(base, kNodeRecordBytes);
  // Big-endian: bytes 0x01 and 0x23 give a scroll of 0x0123.
  scroll_x = static_cast<std::uint16_t>(record[0] << 8 | record[1]);
  scroll_y = static_cast<std::uint16_t>(record[2] << 8 | record[3]);
  cursor_x = record[4];
  cursor_y = record[5];
}

void MapSim::set_castle_scripts(std::shared_ptr<const castle::CastleScripts> castle_scripts) {
  // The map holds shared ownership of const scripts, so copies of the map share the same scripts
  // object.
  scripts = std::move(castle_scripts);
}

MapSim MapSim::copy_without_scripts() const {
  MapSim copy = *this;
  // Only the copy's pointer is dropped; the original keeps its scripts.
  copy.scripts.reset();
  return copy;
}

void MapSim::refresh_shard_markers() {
  for (std::size_t k = 0; k < kMarkerProgressBytes.size(); ++k) {
    // Bit 7 of the shard's progress byte decides: 0x80 and 0xFF count as collected, 0x7F does not.
    // Any figure already on the marker is overwritten either way.
    const bool collected = (progress[kMarkerProgressBytes[k]] & 0x80) != 0;
    hub_objects[kFirstShardMarker + k].figure = collected ? kShardFigure : kHidden;
  }
}

}  // namespace orv2::map_sim
