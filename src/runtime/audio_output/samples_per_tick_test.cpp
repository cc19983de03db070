/*
 * Checks that SamplesPerTick hands out exactly rate frames per 60 ticks over three seconds, and
 * which tick lengths each rate uses.
 */
#include "runtime/audio_output/samples_per_tick.hpp"

#include <set>

#include <gtest/gtest.h>

namespace orv2::audio_output {
namespace {

TEST(SamplesPerTick, SixtyTicksMakeTheRateExactly) {
  struct Case {
    std::uint32_t rate;
    std::set<std::uint32_t> tick_lengths;
  };
  const Case cases[] = {
      {44100, {735}},      {48000, {800}},  {22050, {367, 368}}, {32000, {533, 534}},
      {11025, {183, 184}}, {96000, {1600}}, {59, {0, 1}},        {0, {0}},
  };
  for (const Case& c : cases) {
    SamplesPerTick ticks;
    std::uint64_t total = 0;
    std::set<std::uint32_t> lengths;
    for (int second = 0; second < 3; ++second) {
      for (int t = 0; t < 60; ++t) {
        const std::uint32_t n = ticks.next(c.rate);
        lengths.insert(n);
        total += n;
      }
      // At 59 Hz the first tick gives 0 frames with 59 left over and the next gives 1 with 58 left
      // over, so the lengths are 0 and 1.
      EXPECT_EQ(total, std::uint64_t{c.rate} * (second + 1)) << c.rate;
    }
    EXPECT_EQ(lengths, c.tick_lengths) << c.rate;
  }
}

}  // namespace
}  // namespace orv2::audio_output
