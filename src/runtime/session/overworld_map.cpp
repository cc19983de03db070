/*
 * Moves the overworld record's node, coins, lives, power-up and progress to and from the player
 * and a save slot, and fills its scroll and cursor from the node table. load_progress writes the
 * node first and then calls set_node with it.
 */
#include "runtime/session/overworld_map.hpp"

#include <algorithm>

namespace orv2::session {
namespace {

constexpr std::size_t kNodeRecordBytes = 8;  // scroll x, scroll y (big-endian), cursor x, y, 2 unread
constexpr std::uint8_t kNodeRecordCount = 128;
constexpr std::size_t kSlotProgress = 8;     // save slot bytes 8..49: the progress block
constexpr std::size_t kSlotCoinsLow = 64;
constexpr std::size_t kSlotCoinsHigh = 65;

}  // namespace

OverworldMap OverworldMap::make() {
  return OverworldMap{};
}

OverworldMap OverworldMap::from_player(const player::PlayerSim& player) {
  OverworldMap map = make();
  map.node = player.map_node;
  // The arrival byte is taken from the player here, but copy_to_player does not write it back.
  map.arrival_handled = player.exit_decided;
  map.coins_low = player.coins_low;
  map.coins_high = player.coins_high;
  map.lives = player.lives;
  map.room_index = player.power;
  map.progress = player.progress;
  return map;
}

void OverworldMap::copy_to_player(player::PlayerSim& player) const {
  player.map_node = node;
  player.coins_low = coins_low;
  player.coins_high = coins_high;
  player.lives = lives;
  player.power = room_index;
  player.progress = progress;
}

bool OverworldMap::load_progress(std::span<const std::uint8_t> slot, const map::NodeRecords& records) {
  // An invalid slot returns before any field is written, so the record stays as it was.
  if (!save::SaveSlot::is_valid(slot)) return false;
  node = slot[0];
  // Copies progress.size() bytes starting at slot byte 8 into the progress block.
  std::copy_n(slot.begin() + kSlotProgress, progress.size(), progress.begin());
  coins_low = slot[kSlotCoinsLow];
  coins_high = slot[kSlotCoinsHigh];
  set_node(node, records);
  return true;
}

save::SaveSlot OverworldMap::to_save_slot(std::uint8_t lives_bcd, std::uint8_t stages_bcd, std::uint8_t last) const {
  return save::SaveSlot::build(node, progress, coins_low, coins_high, stages_bcd, lives_bcd, last);
}

void OverworldMap::set_node(std::uint8_t node_number, const map::NodeRecords& records) {
  const std::span<const std::uint8_t> table = records.bytes();
  // Each record is 8 bytes: node 5 starts at byte 40, so scroll_x is bytes 40 and 41, high byte
  // first, and the cursor is bytes 44 and 45.
  const std::size_t at = std::size_t{node_number} * kNodeRecordBytes;
  // Node numbers from 128 on, or a table too short for the whole record, leave scroll and cursor
  // unchanged.
  if (node_number >= kNodeRecordCount || at + kNodeRecordBytes > table.size()) return;
  scroll_x = static_cast<std::uint16_t>(table[at] << 8 | table[at + 1]);
  scroll_y = static_cast<std::uint16_t>(table[at + 2] << 8 | table[at + 3]);
  cursor_x = table[at + 4];
  cursor_y = table[at + 5];
}

// The second argument is ignored.
std::uint8_t OverworldMap::enter_screen(std::uint8_t screen_number, std::uint8_t) {
  screen = screen_number;
  return 0;
}

}  // namespace orv2::session
