#pragma once

// The 42-byte block of stage-clear, route and Ember Shard bits. The session, the map and the
// player each keep their own copy; a save slot carries it in its data bytes 0..41.

#include <array>
#include <cstddef>
#include <cstdint>

namespace orv2::save {

inline constexpr std::size_t kProgressBlockBytes = 42;

using ProgressBlock = std::array<std::uint8_t, kProgressBlockBytes>;

// The bytes whose bit 7 marks an Ember Shard as collected, in shard order.
inline constexpr std::array<std::size_t, 6> kShardProgressBytes{5, 9, 14, 17, 23, 29};
inline constexpr std::uint8_t kShardBit = 0x80;

inline bool shard_collected(const ProgressBlock& progress, std::size_t shard) {
  return shard < kShardProgressBytes.size() &&
         (progress[kShardProgressBytes[shard]] & kShardBit) != 0;
}

}  // namespace orv2::save
