#include "desktop/app/tick_pacing.hpp"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace orv2::desktop::app {
namespace {

constexpr PaceConditions kRunning{true, true, true};
constexpr std::uint64_t kSixtieth = kNanosecondsPerSecond / 60;  // 16,666,666 ns

TEST(TickPacer, TurnsElapsedTimeIntoSixtyTicksASecond) {
  struct Case {
    const char* name;
    std::uint64_t frame_ns;
    int frames;
    std::uint64_t ticks;  // over all frames
  };
  const Case cases[] = {
      {"one frame a sixtieth", kSixtieth + 1, 60, 60},
      {"120 Hz frames", kNanosecondsPerSecond / 120 + 1, 120, 60},
      {"144 Hz frames", kNanosecondsPerSecond / 144 + 1, 144, 60},
      {"30 Hz frames", kNanosecondsPerSecond / 30 + 1, 30, 60},
  };
  for (const Case& c : cases) {
    TickPacer pacer;
    bool step = false;
    std::uint64_t ticks = 0;
    for (int i = 0; i < c.frames; ++i) ticks += pacer.frame(c.frame_ns, kRunning, step).ticks;
    EXPECT_EQ(ticks, c.ticks) << c.name;
  }
}

TEST(TickPacer, HundredTwentyHertzTicksEverySecondFrame) {
  TickPacer pacer;
  bool step = false;
  const std::uint64_t half = kNanosecondsPerSecond / 120 + 1;
  EXPECT_EQ(pacer.frame(half, kRunning, step).ticks, 0u);
  EXPECT_EQ(pacer.frame(half, kRunning, step).ticks, 1u);
  EXPECT_EQ(pacer.frame(half, kRunning, step).ticks, 0u);
  EXPECT_EQ(pacer.frame(half, kRunning, step).ticks, 1u);
}

TEST(TickPacer, StallRunsEightTicksAndKeepsOnlyTheSubTickRemainder) {
  TickPacer pacer;
  bool step = false;
  // 1.01 s: 60.6 ticks owed; 8 run, the 0.6 tick carries, the other 52 are forgotten.
  EXPECT_EQ(pacer.frame(1'010'000'000, kRunning, step).ticks, 8u);
  EXPECT_EQ(pacer.remainder(), 600'000'000u);
  EXPECT_EQ(pacer.frame(kSixtieth / 2, kRunning, step).ticks, 1u);
  // A frame after the largest possible elapsed time: no overflow, 8 ticks, and the remainder of
  // the full product (2^64 - 1) x 60 mod 1e9.
  TickPacer fresh;
  EXPECT_EQ(fresh.frame(std::numeric_limits<std::uint64_t>::max(), kRunning, step).ticks, 8u);
  // (2^64 - 1) mod 1e9 = 709,551,615; x 60 = 42,573,096,900 -> mod 1e9 = 573,096,900.
  EXPECT_EQ(fresh.remainder(), 573'096'900u);
}

TEST(TickPacer, NoTicksWhileHeldAndNothingOwedAfterwards) {
  TickPacer pacer;
  bool step = false;
  pacer.frame(kSixtieth / 2, kRunning, step);
  EXPECT_GT(pacer.remainder(), 0u);
  // A menu open for ten seconds runs nothing and forgets the partial tick.
  EXPECT_EQ(pacer.frame(10 * kNanosecondsPerSecond, {true, false, false}, step).ticks, 0u);
  EXPECT_EQ(pacer.remainder(), 0u);
  EXPECT_EQ(pacer.frame(kSixtieth / 2, kRunning, step).ticks, 0u);
  // Without the focus likewise, and a pending step is dropped.
  step = true;
  EXPECT_EQ(pacer.frame(kNanosecondsPerSecond, {false, false, true}, step).ticks, 0u);
  EXPECT_FALSE(step);
  EXPECT_EQ(pacer.remainder(), 0u);
}

TEST(TickPacer, DebugStepRunsExactlyOneTickOnlyWithTheMenuClosed) {
  TickPacer pacer;
  bool step = true;
  const PaceResult stepped = pacer.frame(5 * kNanosecondsPerSecond, {true, false, true}, step);
  EXPECT_EQ(stepped.ticks, 1u);
  EXPECT_TRUE(stepped.stepped);
  EXPECT_FALSE(step);
  step = true;
  EXPECT_EQ(pacer.frame(kSixtieth, {true, false, false}, step).ticks, 0u);
  EXPECT_FALSE(step);
}

}  // namespace
}  // namespace orv2::desktop::app
