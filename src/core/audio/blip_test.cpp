#include "core/audio/blip.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::audio {
namespace {

TEST(BlipKernel, EveryRowSumsTo32768) {
  const BlipKernel& kernel = BlipKernel::shared();
  for (int phase = 0; phase <= kBlipPhases; ++phase) {
    const auto& row = kernel.rows[phase];
    EXPECT_EQ(std::accumulate(row.begin(), row.end(), std::int64_t{0}), 32768) << "phase " << phase;
  }
}

TEST(BlipKernel, LastRowIsFirstRowOneTapLater) {
  const BlipKernel& kernel = BlipKernel::shared();
  EXPECT_EQ(kernel.rows[256][0], 0);
  EXPECT_EQ(kernel.rows[0][31], 0);
  for (int i = 0; i < kBlipTaps - 1; ++i) EXPECT_EQ(kernel.rows[256][i + 1], kernel.rows[0][i]) << i;
}

TEST(BlipKernel, PeaksAtTheStepAndIsBuiltOnce) {
  const BlipKernel& kernel = BlipKernel::shared();
  // Phase 0 is centred on tap 15 (x = 0), a sinc peak of 1 over a sum near 1/0.9.
  const auto& row = kernel.rows[0];
  EXPECT_EQ(std::max_element(row.begin(), row.end()) - row.begin(), 15);
  EXPECT_NEAR(row[15], 32768 * 0.9, 32768 * 0.01);
  EXPECT_LT(*std::min_element(row.begin(), row.end()), 0) << "the sinc's side lobes dip below zero";
  EXPECT_EQ(&BlipKernel::shared(), &kernel);
  EXPECT_EQ(BlipKernel::build().rows, kernel.rows);
}

// With k = 1 the high-pass passes the integrator through unchanged: state stays 0 and y = x.
constexpr float kNoHighPass = 1.0f;

TEST(BlipBuffer, SingleDeltaIntegratesToAStep) {
  const double scale = 1.0 / (15.0 * std::ldexp(1.0, 36));
  for (const double t : {-1.0, -0.3, 0.0, 2.5, 7.999}) {
    BlipBuffer blip;
    blip.reserve_pairs(64 + 34);
    blip.add_delta(t, 15 * 4096, -15 * 2048);
    std::vector<float> out;
    StereoF32 states;
    blip.read(64, out, true, scale, states, kNoHighPass, 1.0f);
    ASSERT_EQ(out.size(), 128u);
    // 15 x 4096 x 2^15 x 2^8 x scale = 0.5 once the kernel's span has passed.
    for (std::size_t n = 40; n < 64; ++n) {
      EXPECT_EQ(out[2 * n], 0.5f) << "t " << t << " sample " << n;
      EXPECT_EQ(out[2 * n + 1], -0.25f) << "t " << t << " sample " << n;
    }
    // A step from time 0 on starts in the buffer's second pair: the first sample is untouched.
    if (t >= 0.0) {
      EXPECT_EQ(out[0], 0.0f) << t;
    }
    EXPECT_EQ(blip.pairs.size(), 98u) << "the buffer keeps its length";
  }
}

TEST(BlipBuffer, StepsCentreOnTheirTime) {
  // The half-way point of a band-limited step lies at its time (to within the kernel's one-tap
  // placement): the output crosses half the step between samples floor(t) + 15 and + 16.
  const double scale = 1.0 / std::ldexp(1.0, 23);
  for (const double t : {3.0, 3.25, 3.5, 3.75}) {
    BlipBuffer blip;
    blip.reserve_pairs(80);
    blip.add_delta(t, 1, 0);
    std::vector<float> out;
    StereoF32 states;
    blip.read(40, out, true, scale, states, kNoHighPass, 1.0f);
    EXPECT_LT(out[2 * 18], 0.5f) << t;
    EXPECT_GT(out[2 * 20], 0.5f) << t;
  }
}

TEST(BlipBuffer, HighPassDecaysAndDacOffIsExactSilence) {
  const double scale = 1.0 / std::ldexp(1.0, 23);  // a delta of 1 integrates to 1.0
  const float k = 0.99f;
  BlipBuffer blip;
  blip.reserve_pairs(100 + 34);
  blip.add_delta(0.0, 1, 1);
  StereoF32 states;
  std::vector<float> out;
  blip.read(100, out, true, scale, states, k, 0.5f);
  // After the step, y = x - s and s = x - k y: each sample keeps k of the last.
  for (std::size_t n = 40; n < 99; ++n) EXPECT_NEAR(out[2 * (n + 1)], out[2 * n] * k, 1e-6) << n;
  EXPECT_LT(out[2 * 99], 0.5f * 0.7f);

  // DAC off: exact zeros, the filter states stay as they were.
  const StereoF32 saved = states;
  blip.add_delta(5.0, 3, 3);
  out.clear();
  blip.read(100, out, false, scale, states, k, 0.5f);
  for (const float v : out) ASSERT_EQ(v, 0.0f);
  EXPECT_EQ(states.left, saved.left);
  EXPECT_EQ(states.right, saved.right);
  // The integrator ran on: back on, the filter continues from the saved state with x = 4.
  out.clear();
  blip.read(1, out, true, scale, states, k, 0.5f);
  const float y = 4.0f - saved.left;
  EXPECT_FLOAT_EQ(out[0], soft_clip(y * 0.5f));
  EXPECT_EQ(blip.integrator.left, std::int64_t{4} << 23);
}

TEST(BlipBuffer, DeltasOutsideTheBufferAreDropped) {
  BlipBuffer blip;
  blip.reserve_pairs(40);
  blip.add_delta(1e30, 1, 1);
  blip.add_delta(8.0, 1, 1);   // index 9: taps 9..40 would pass the end
  blip.add_delta(-5.0, 1, 1);  // clamps to index 0
  std::int64_t total = 0;
  for (const auto& p : blip.pairs) total += p.left;
  EXPECT_EQ(total, 32768 * 256);
}

TEST(BlipLevelSteps, FoldsToTheSameSumsAsStereoDeltas) {
  // Many level changes, some one pair apart, some in the same pair, at every kind of phase:
  // folded with the factors they equal the stereo deltas exactly.
  constexpr std::size_t kPairs = 300 + 34;
  const std::int32_t factor_left = 0x100 * 8, factor_right = 0x5A * 3;
  BlipBuffer direct;
  direct.reserve_pairs(kPairs);
  BlipBuffer folded;
  folded.reserve_pairs(kPairs);
  folded.pairs[5].left = 77;  // whatever the buffer held stays added
  direct.pairs[5].left = 77;
  BlipLevelSteps steps;
  steps.reserve(kPairs);
  std::uint32_t seed = 12345;
  int level = 0;
  double t = -1.0;
  for (int i = 0; i < 2000; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int next = static_cast<int>((seed >> 16) % 16);
    t += static_cast<double>((seed >> 8) % 97) / 640.0;
    if (t > 300.0) break;
    direct.add_delta(t, (next - level) * factor_left, (next - level) * factor_right);
    steps.add_step(t, next - level);
    level = next;
  }
  steps.fold_into(folded, factor_left, factor_right);
  for (std::size_t n = 0; n < kPairs; ++n) {
    ASSERT_EQ(folded.pairs[n].left, direct.pairs[n].left) << n;
    ASSERT_EQ(folded.pairs[n].right, direct.pairs[n].right) << n;
  }
  // Folding cleared the sums: a second fold adds nothing.
  steps.fold_into(folded, factor_left, factor_right);
  EXPECT_EQ(folded.pairs[150].left, direct.pairs[150].left);
}

TEST(SoftClip, BendsAboveTheKnee) {
  struct Case {
    float in;
    float out;
  };
  const float c = 1.0f - 0.8f;
  for (const auto k :
       {Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{-0.8f, -0.8f}, Case{0.9f, 0.8f + c * std::tanh(0.1f / c)},
        Case{-1.2f, -(0.8f + c * std::tanh(0.4f / c))}}) {
    EXPECT_FLOAT_EQ(soft_clip(k.in), k.out) << k.in;
  }
  EXPECT_GT(soft_clip(0.81f), 0.8f);
  EXPECT_LT(soft_clip(0.81f), 0.81f);
  EXPECT_LE(soft_clip(100.0f), 1.0f);
  EXPECT_GT(soft_clip(100.0f), 0.999f);
  EXPECT_GE(soft_clip(-100.0f), -1.0f);
}

}  // namespace
}  // namespace orv2::audio
