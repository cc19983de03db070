/*
 * Checks the divider bytes over the first frames, the phase taken from wall-clock nanoseconds, the
 * cut of the tick to its low 32 bits, and the error when the tick overflows.
 */
#include "runtime/divider_clock.hpp"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::runtime {
namespace {

// Takes the clock by value, advances it `ticks` times and records the byte after each advance, so
// the first byte belongs to tick 1. Every advance is expected to succeed.
std::vector<int> bytes_of(DividerClock clock, int ticks) {
  std::vector<int> out;
  for (int i = 0; i < ticks; ++i) {
    EXPECT_TRUE(clock.advance());
    out.push_back(clock.divider_byte());
  }
  return out;
}

TEST(DividerClock, BytesOfTheFirstTicks) {
  // 4688, 9376 and 14064 are 0x1250, 0x24A0 and 0x36F0, which give high bytes 18, 36 and 54.
  EXPECT_EQ(bytes_of(DividerClock{0, 0}, 3), (std::vector<int>{18, 36, 54}));
  // 4688 + 255 = 4943 = 0x134F, so the byte is 0x13 = 19.
  EXPECT_EQ(bytes_of(DividerClock{0, 0x00FF}, 1), (std::vector<int>{19}));
  // 14 ticks: 18 or 19 a frame, wrapping at 256.
  EXPECT_EQ(bytes_of(DividerClock{0, 0}, 14).back(), (14 * 4688 % 65536) >> 8);
}

TEST(DividerClock, PhaseFromTheWallClock) {
  struct Case {
    std::uint32_t nanoseconds;
    std::uint16_t phase;
  };
  const Case cases[] = {{0, 0}, {0x12345678, 0x5678 ^ 0x1234}, {999'999'999, (999'999'999 ^ (999'999'999 >> 16)) & 0xFFFF}};
  for (const Case& c : cases) {
    const DividerClock clock = DividerClock::from_wall_clock(c.nanoseconds);
    EXPECT_EQ(clock.phase, c.phase) << c.nanoseconds;
    EXPECT_EQ(clock.replay_tick, 0u);
  }
  // Two clocks of one phase give one sequence.
  EXPECT_EQ(bytes_of(DividerClock::from_wall_clock(777), 50), bytes_of(DividerClock::from_wall_clock(777), 50));
}

TEST(DividerClock, ProductTakesTheTicksLow32Bits) {
  // The low 32 bits of 2^32 are 0, so the byte is 0. The tick 2^32 + 1 then reads like tick 1.
  DividerClock clock{0x1'0000'0000ull, 0};
  EXPECT_EQ(clock.divider_byte(), 0);
  clock.replay_tick = 0x1'0000'0001ull;
  EXPECT_EQ(clock.divider_byte(), 18);
}

TEST(DividerClock, OverflowIsAnError) {
  DividerClock clock{std::numeric_limits<std::uint64_t>::max() - 1, 0};
  EXPECT_EQ(clock.advance(), std::numeric_limits<std::uint64_t>::max());
  // The second advance starts at the largest value, so it must fail.
  const auto overflow = clock.advance();
  ASSERT_FALSE(overflow);
  EXPECT_EQ(overflow.error(), "replay tick overflow");
  // The failed advance leaves the stored tick unchanged.
  EXPECT_EQ(clock.replay_tick, std::numeric_limits<std::uint64_t>::max());
}

}  // namespace
}  // namespace orv2::runtime
