/*
 * Converts between Ember Shard bits and a six-bit mask, and maps boss stages and map nodes to
 * their shard data, each by a linear search of the fixed tables in shards.hpp.
 */
#include "core/player/shards.hpp"

namespace orv2::player {

std::uint8_t pack_shards(std::span<const std::uint8_t> progress) {
  std::uint8_t mask = 0;
  for (std::size_t i = 0; i < kShardBytes.size(); ++i) {
    const std::size_t byte = kShardBytes[i];
    if (byte < progress.size() && (progress[byte] & 0x80)) {
      // Column 0 sets bit 5 (0x20) and column 5 sets bit 0. A byte index past the end of
      // `progress` counts as not collected instead of being read.
      mask |= static_cast<std::uint8_t>(0x20 >> i);
    }
  }
  return mask;
}

std::optional<std::uint8_t> shard_byte_of_stage(std::uint8_t stage) {
  for (const BossStage& b : kBossStages) {
    if (b.stage == stage) return b.progress_byte;
  }
  return std::nullopt;
}

std::uint8_t stage_of_boss_node(std::uint8_t node) {
  for (const BossNode& b : kBossNodes) {
    if (b.node == node) return b.stage;
  }
  return 0;
}

}  // namespace orv2::player
