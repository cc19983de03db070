#pragma once

// Band-limited step synthesis. The chip model enters each amplitude change as a windowed-sinc
// step at its exact time; reading integrates the differences into samples and runs them through
// a DC-blocking high-pass, the output gain and a soft clipper.

#include <array>
#include <cstdint>
#include <vector>

namespace orv2::audio {

inline constexpr int kBlipTaps = 32;
inline constexpr int kBlipPhases = 256;

// 257 rows (phases 0-256, each 1/256 of a sample) of 32 taps; every row sums to exactly 32768.
struct BlipKernel {
  using Row = std::array<std::int32_t, kBlipTaps>;
  std::array<Row, kBlipPhases + 1> rows;

  static BlipKernel build();
  // The process-wide table, built on first use.
  static const BlipKernel& shared();
};

// Where a step at time t (output samples) lands: the first pair it touches and the kernel
// phase and fraction between rows `phase` and `phase + 1`.
struct BlipPlace {
  std::uint64_t index = 0;  // first pair
  int phase = 0;            // 0-255
  std::int32_t frac = 0;    // 0-255
};
BlipPlace blip_place(double t);

// A pair of high-pass filter states or any other left/right pair of the output stage.
struct StereoF32 {
  float left = 0.0f;
  float right = 0.0f;
};

struct BlipBuffer {
  struct Pair {
    std::int64_t left = 0;
    std::int64_t right = 0;
  };
  std::vector<Pair> pairs;  // amplitude differences, one pair per output sample
  Pair integrator;          // running sum of the differences read so far

  // Grows the buffer to at least `size` pairs.
  void reserve_pairs(std::size_t size);

  // Adds a step of (delta_left, delta_right) at time t in output samples (from -1 on).
  void add_delta(double t, std::int32_t delta_left, std::int32_t delta_right);

  // Appends `count` interleaved (left, right) samples to `out` and shifts the buffer by count
  // pairs. With every DAC off the samples are exact silence and the filter states stay as they
  // are, though the integrator still runs.
  void read(std::size_t count, std::vector<float>& out, bool any_dac_on, double scale, StereoF32& states,
            float k, float gain);
};

// Where a step at time t lands as one number: (t + 1, at least 0) x 65536, truncated (and
// saturated) to 64 bits. `blip_place` splits it into pair index, phase and fraction.
std::uint64_t blip_position(double t);

// The steps of one channel (or of several channels that share their stereo factors) during one
// render: kept as level changes (mono) and scaled by the factors when folded into the buffer. The
// sums are the same integers `BlipBuffer::add_delta` would have added, only with one multiply-add
// per tap instead of two, done on 16-bit taps with 32-bit sums.
//
// Why 32 bits hold the sums: the steps of one channel form a chain of level changes
// (L1 - L0) + (L2 - L1) + ..., each weighted by the kernel at its time. Summed by parts, every
// pair's sum is at most 7.5 x (2 x the largest weight + the weight's total variation over a
// step's span) for levels 0-15, whatever the number of steps: 7.5 x (2 x 7550464 + 31305728) =
// 3.5e8 for one channel, 1.4e9 for four sharing a sum, below 2^31.
class BlipLevelSteps {
 public:
  static constexpr std::size_t kLanes = 4;  // sums per 128-bit group
  static constexpr std::size_t kPaddedTaps = kBlipTaps + kLanes;
  // One kernel phase interpolation in one of four layouts: (row[phase][i], row[phase + 1][i])
  // 16-bit pairs for taps i - layout, zero outside 0-31, so that a step starting `layout` sums
  // past a group of four adds whole groups.
  using PaddedRow = std::array<std::int16_t, 2 * kPaddedTaps>;

  // Makes room for a buffer of `size` pairs.
  void reserve(std::size_t size);
  // A level change of `level_delta` (within -15..15) at time t.
  void add_step(double t, std::int32_t level_delta) { add_step_at(blip_position(t), level_delta); }
  // The same at a position as `blip_position` gives it.
  void add_step_at(std::uint64_t position, std::int32_t level_delta);
  // Adds the sums times (factor_left, factor_right) to the buffer's pairs and clears them.
  void fold_into(BlipBuffer& buffer, std::int32_t factor_left, std::int32_t factor_right);

 private:
  std::vector<std::int32_t> sums_;  // per pair: sum of kernel weight x level delta
  // The range of sums that may be non-zero; empty (begin past end) after a fold.
  static constexpr std::size_t kClean = ~std::size_t{0};
  std::size_t dirty_begin_ = kClean;
  std::size_t dirty_end_ = 0;
  std::size_t pairs_ = 0;                  // the buffer's length in pairs
  const PaddedRow* kernel_ = nullptr;      // [phase x 4 + layout], set by the first reserve
};

// The output stage's soft clipper: values beyond +-0.8 bend toward +-1.0 and never reach past it.
float soft_clip(float o);

}  // namespace orv2::audio
