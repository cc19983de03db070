#pragma once

// The six Ember Shards: bit 7 of six progress bytes, one per zone boss stage.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace orv2::player {

inline constexpr std::uint8_t kAllShards = 0x3F;

// Progress byte of each shard, column = bit of the packed shard mask (bit 5 first).
inline constexpr std::array<std::uint8_t, 6> kShardBytes{5, 9, 29, 23, 17, 14};

// Boss stages and their shard bytes: stage, progress byte.
struct BossStage {
  std::uint8_t stage;
  std::uint8_t progress_byte;
};
inline constexpr std::array<BossStage, 6> kBossStages{
    {{5, 5}, {9, 9}, {13, 29}, {16, 23}, {19, 17}, {23, 14}}};

// Map nodes of the boss stages when the level number is not known: node, stage.
struct BossNode {
  std::uint8_t node;
  std::uint8_t stage;
};
inline constexpr std::array<BossNode, 6> kBossNodes{
    {{32, 5}, {43, 9}, {53, 23}, {61, 19}, {73, 16}, {83, 13}}};

// The packed mask: bit 5 byte 5, bit 4 byte 9, bit 3 byte 29, bit 2 byte 23, bit 1 byte 17,
// bit 0 byte 14.
std::uint8_t pack_shards(std::span<const std::uint8_t> progress);
std::optional<std::uint8_t> shard_byte_of_stage(std::uint8_t stage);
// 0 when the node is not a boss stage's.
std::uint8_t stage_of_boss_node(std::uint8_t node);

}  // namespace orv2::player
