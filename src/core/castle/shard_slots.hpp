#pragma once

// The six Ember Shard slots of the castle gate: where each shard lands, how it is drawn once placed,
// and which progress byte, door shard byte and game-over bit stand for it.

#include <array>
#include <cstdint>
#include <optional>

namespace orv2::castle {

struct ShardSlot {
  std::uint8_t boss_level;     // the boss level whose shard this is (the door's slot byte)
  std::uint8_t x;              // sprite x of the shard in its slot (screen x + 8)
  std::uint8_t y;              // sprite y of the shard in its slot (screen y + 16)
  std::uint8_t placed_sprite;  // sprite list of the placed shard
  std::uint8_t progress_byte;  // ProgressBlock byte whose bit 7 marks the shard
  std::uint8_t shard_index;    // index into the door's six shard bytes
  std::uint8_t game_over_bit;  // bit of the game-over screen's shard bits byte
};

// In the order the markers are listed on the castle and game-over screens.
// clang-format off
inline constexpr std::array<ShardSlot, 6> kShardSlots{{
    // level    x    y  sprite  progress  shard  bit
    {       5,  59, 121,    196,        5,     0,   5},
    {       9, 105,  70,    218,        9,     1,   4},
    {      13, 117,  93,    219,       29,     5,   3},
    {      16, 117, 121,    216,       23,     4,   2},
    {      19,  59,  93,    215,       17,     3,   1},
    {      23,  71,  70,    217,       14,     2,   0},
}};
// clang-format on

// The slot of a boss level, or none for any other level (the castle's 24 included).
constexpr std::optional<ShardSlot> shard_slot_of_level(std::uint8_t level) {
  for (const ShardSlot& slot : kShardSlots) {
    if (slot.boss_level == level) return slot;
  }
  return std::nullopt;
}

// The door shard byte index of a progress byte 5, 9, 14, 17, 23 or 29, or none.
constexpr std::optional<std::uint8_t> shard_index_of_progress_byte(std::uint8_t progress_byte) {
  for (const ShardSlot& slot : kShardSlots) {
    if (slot.progress_byte == progress_byte) return slot.shard_index;
  }
  return std::nullopt;
}

}  // namespace orv2::castle
