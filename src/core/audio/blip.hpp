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
  std::vector<Pair> pairs;     // amplitude differences, one pair per output sample
  Pair integrator;             // running sum of the differences read so far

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

// The output stage's soft clipper: values beyond +-0.8 bend toward +-1.0 and never reach past it.
float soft_clip(float o);

}  // namespace orv2::audio
