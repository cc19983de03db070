#include <array>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/audio/apu.hpp"

namespace {

using orv2::audio::Apu;
using orv2::audio::queues::ApuWrite;
using orv2::audio::queues::RegWrite;
namespace apu_tag = orv2::audio::queues::apu_tag;

ApuWrite music(std::uint8_t tag, std::uint8_t value) {
  ApuWrite w;
  w.tag = tag;
  w.payload[0] = value;
  return w;
}

// A busy frame of music: all four channels sounding at once, every channel re-triggered with a
// new pitch every eighth frame as a fast song would. The noise polynomial sets how often the
// noise register shifts, which dominates the cost: 0x21 shifts 65536 times a second (about
// 550 amplitude steps a frame), 0x55 about 1600 times.
std::vector<ApuWrite> note_writes(int frame, std::uint8_t noise_polynomial) {
  constexpr std::array<std::uint16_t, 4> kMelody = {1750, 1797, 1849, 1714};
  const std::uint16_t lead = kMelody[(frame / 8) % 4];
  const auto harmony = static_cast<std::uint16_t>(lead + 100 > 2040 ? 1900 : lead + 100);
  std::vector<ApuWrite> w = {
      music(apu_tag::kPulse1DutyLength, 0x80),
      music(apu_tag::kPulse1Envelope, 0xF0),
      music(apu_tag::kPulse1FrequencyLow, lead & 0xFF),
      music(apu_tag::kPulse1FrequencyHigh, 0x80 | (lead >> 8)),
      music(apu_tag::kPulse2DutyLength, 0x40),
      music(apu_tag::kPulse2Envelope, 0xC0),
      music(apu_tag::kPulse2FrequencyLow, harmony & 0xFF),
      music(apu_tag::kPulse2FrequencyHigh, 0x80 | (harmony >> 8)),
      music(apu_tag::kWaveDacEnable, 0x80),
      music(apu_tag::kWaveOutputLevel, 0x20),
      music(apu_tag::kWaveFrequencyLow, 0x00),
      music(apu_tag::kWaveFrequencyHigh, 0x87),
      music(apu_tag::kNoiseEnvelope, 0xA0),
      music(apu_tag::kNoisePolynomial, noise_polynomial),
      music(apu_tag::kNoiseControl, 0x80),
  };
  ApuWrite pattern;
  pattern.tag = apu_tag::kWavePattern;
  pattern.payload = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                     0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
  w.insert(w.begin() + 8, pattern);
  return w;
}

// One console frame (1/60 s at 48000 Hz) of the busy script, writes included.
void BM_ApuRenderBusyFrame(benchmark::State& state) {
  constexpr std::uint32_t kRate = 48000;
  Apu apu;
  std::vector<float> out;
  out.reserve(2 * kRate / 60);
  const std::vector<ApuWrite> quiet_frame;
  std::array<std::vector<ApuWrite>, 4> notes;
  const auto noise_polynomial = static_cast<std::uint8_t>(state.range(0));
  for (int i = 0; i < 4; ++i) notes[i] = note_writes(8 * i, noise_polynomial);
  int frame = 0;
  for (auto _ : state) {
    const bool new_note = frame % 8 == 0;
    apu.apply_frame_writes({.master_volume = 0x77,
                            .music = new_note ? std::span<const ApuWrite>(notes[(frame / 8) % 4])
                                              : std::span<const ApuWrite>(quiet_frame)});
    out.clear();
    apu.render(kRate, kRate / 60, out);
    benchmark::DoNotOptimize(out.data());
    ++frame;
  }
}
BENCHMARK(BM_ApuRenderBusyFrame)->Arg(0x21)->Arg(0x55)->Unit(benchmark::kMicrosecond);

}  // namespace
