/*
 * Turns wall-clock nanoseconds into a phase, counts frames with an overflow check, and reads the
 * divider byte from the tick and the phase.
 */
#include "runtime/divider_clock.hpp"

#include <limits>

namespace orv2::runtime {

DividerClock DividerClock::from_wall_clock(std::uint32_t sub_second_nanoseconds) {
  const std::uint32_t n = sub_second_nanoseconds;
  return DividerClock{0, static_cast<std::uint16_t>(n ^ (n >> 16))};
}

std::expected<std::uint64_t, std::string> DividerClock::advance() {
  if (replay_tick == std::numeric_limits<std::uint64_t>::max()) {
    return std::unexpected(std::string("replay tick overflow"));
  }
  return ++replay_tick;
}

std::uint8_t DividerClock::divider_byte() const {
  const auto tick = static_cast<std::uint32_t>(replay_tick);
  // Unsigned 32-bit arithmetic wraps modulo 2^32, which is a multiple of 65536, so the low 16 bits
  // come out exact.
  const std::uint32_t position = tick * kDividerStepPerFrame + phase;
  // Tick 1 with phase 0 gives 4688, which is 0x1250, so the byte is 0x12 = 18.
  return static_cast<std::uint8_t>((position & 0xFFFF) >> 8);
}

}  // namespace orv2::runtime
