#pragma once

// The castle door's 31-byte state as the session holds it in its CastleReveal mode. The door
// sequence itself steps in the castle's own code; the session reads the shard bytes and the
// stages counter out of it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orv2::session {

struct CastleDoor {
  static constexpr std::size_t kBytes = 31;
  static constexpr std::size_t kStateOffset = 5;   // door state, 27..33 (20 and 22 end states)
  static constexpr std::size_t kStagesOffset = 21; // the stages counter, BCD
  static constexpr std::size_t kShardsOffset = 22; // six shard bytes: progress bytes 5, 9, 14, 17, 23, 29

  std::array<std::uint8_t, kBytes> bytes{};

  std::uint8_t state() const { return bytes[kStateOffset]; }
  std::uint8_t stages() const { return bytes[kStagesOffset]; }
  std::span<const std::uint8_t, 6> shard_bytes() const {
    return std::span<const std::uint8_t, kBytes>(bytes).subspan<kShardsOffset, 6>();
  }

  bool operator==(const CastleDoor&) const = default;
};

}  // namespace orv2::session
