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

// The steps of one channel during one render, while its stereo factors stay fixed: kept as
// level changes (mono) and scaled by the factors when folded into the buffer. The sums are the
// same integers `BlipBuffer::add_delta` would have added, only with one multiply-add per tap
// instead of two. They are held in doubles: every term is below 2^28 and every sum far below
// 2^53, so they are exact, and the arithmetic vectorises.
class BlipLevelSteps {
 public:
  static constexpr std::size_t kPaddedTaps = kBlipTaps + 2;
  // One kernel row in two layouts: [0] taps 0-31 then two zeros (for a step at an even pair),
  // [1] a zero, taps 0-31, a zero (odd pair).
  using PaddedRows = std::array<std::array<double, kPaddedTaps>, 2>;

  // Makes room for a buffer of `size` pairs.
  void reserve(std::size_t size);
  // A level change of `level_delta` (within -15..15) at time t.
  void add_step(double t, std::int32_t level_delta);
  // Adds the sums times (factor_left, factor_right) to the buffer's pairs and clears them.
  void fold_into(BlipBuffer& buffer, std::int32_t factor_left, std::int32_t factor_right);

 private:
  std::vector<double> sums_;     // per pair: sum of kernel weight x level delta
  std::size_t dirty_begin_ = 0;  // the range of sums that may be non-zero
  std::size_t dirty_end_ = 0;
  std::size_t pairs_ = 0;               // the buffer's length in pairs
  const PaddedRows* kernel_ = nullptr;  // the kernel in doubles, set by the first reserve
};

// The output stage's soft clipper: values beyond +-0.8 bend toward +-1.0 and never reach past it.
float soft_clip(float o);

}  // namespace orv2::audio
