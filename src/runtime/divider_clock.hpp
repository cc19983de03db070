#pragma once

// The console's divider register as the game reads it once per frame. The register counts at
// 1/256 of the processor clock; a frame of 70224 cycles advances it by 274.3125 steps, which is
// 18.3125 steps (4688 / 256) past a whole turn of 256. The clock keeps the frame count and the
// register's position at frame 0, taken from the wall clock that the host reads.

#include <cstdint>
#include <expected>
#include <string>

namespace orv2::runtime {

// The divider's advance per frame in 1/256 steps, modulo a whole turn.
inline constexpr std::uint32_t kDividerStepPerFrame = 4688;

struct DividerClock {
  std::uint64_t replay_tick = 0;  // frames since the clock was made
  std::uint16_t phase = 0;        // the divider's position at tick 0, in 1/256 steps

  // A clock whose phase comes from the sub-second part, in nanoseconds, of the wall-clock time
  // since the Unix epoch (0 when the wall clock reads before the epoch): the low 16 bits of
  // n ^ (n >> 16).
  static DividerClock from_wall_clock(std::uint32_t sub_second_nanoseconds);

  // The next frame: the replay tick + 1, stored and returned. Fails with "replay tick overflow"
  // once the tick has reached the largest 64-bit value.
  std::expected<std::uint64_t, std::string> advance();

  // The divider byte of the current tick: the high byte of the low 16 bits of
  // tick x 4688 + phase (the low 32 bits of the tick taken for the product).
  std::uint8_t divider_byte() const;

  bool operator==(const DividerClock&) const = default;
};

}  // namespace orv2::runtime
