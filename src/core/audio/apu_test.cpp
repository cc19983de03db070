/*
 * Checks the sound-chip model through its public fields and calls. Queue writes go in through
 * apply_frame_writes, and samples come out of render, rate / 60 per frame. The state or the
 * interleaved floats are then compared with hand-worked values. Waveform tests compare the output
 * with an ideal signal run through a double-precision copy of the output high-pass, skipping
 * samples near edges where the band-limited steps ring. reference_render redoes a render one
 * output frame at a time with a plain step-and-emit loop, and the model's batched spans and shared
 * level sums must give bit-identical floats.
 */
#include "core/audio/apu.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::audio {
namespace {

namespace apu_tag = queues::apu_tag;
namespace noise_index = queues::noise_index;
namespace pulse_index = queues::pulse_index;

// The register value rides in the first payload byte; the tag picks the register.
queues::WaveWrite wave_write(std::uint8_t tag, std::uint8_t value) {
  queues::WaveWrite w;
  w.tag = tag;
  w.payload[0] = value;
  return w;
}

// Every payload byte gets the same fill, so the loaded pattern repeats one byte throughout.
queues::WaveWrite wave_pattern(std::uint8_t fill) {
  queues::WaveWrite w;
  w.tag = queues::wave_tag::kPattern;
  w.payload.fill(fill);
  return w;
}

queues::ApuWrite music_write(std::uint8_t tag, std::uint8_t value) {
  queues::ApuWrite w;
  w.tag = tag;
  w.payload[0] = value;
  return w;
}

// Triggers pulse 1 with the sweep off: bit 7 of the high byte triggers, and the top three bits of
// the 11-bit frequency go in its low bits, so 0x400 writes 0x84.
void pulse1_note(Apu& apu, std::uint8_t duty, std::uint8_t envelope, std::uint16_t frequency) {
  const std::vector<queues::RegWrite> writes = {
      {pulse_index::kPulse1Sweep, 0x00},
      {pulse_index::kPulse1DutyLength, duty},
      {pulse_index::kPulse1Envelope, envelope},
      {pulse_index::kPulse1FrequencyLow, static_cast<std::uint8_t>(frequency & 0xFF)},
      {pulse_index::kPulse1FrequencyHigh, static_cast<std::uint8_t>(0x80 | (frequency >> 8))},
  };
  apu.apply_frame_writes({.master_volume = 0x77, .pulse = writes});
}

// A wave channel holding 15 (pattern 0xFF at full level): one channel at full amplitude.
void wave_full_scale(Apu& apu, std::uint8_t master_volume) {
  // Frequency 0x7FF gives the shortest wave period, 4096 - 2 x 2047 = 2 cycles, and output level
  // 0x20 is the full-level setting, so the channel sits at 15 after its first step.
  const std::vector<queues::WaveWrite> writes = {
      wave_pattern(0xFF), wave_write(queues::wave_tag::kDacEnable, 0x80),
      wave_write(queues::wave_tag::kOutputLevel, 0x20), wave_write(queues::wave_tag::kFrequencyLow, 0xFF),
      wave_write(queues::wave_tag::kFrequencyHigh, 0x87)};
  apu.apply_frame_writes({.master_volume = master_volume, .wave = writes});
}

// render appends, so each frame goes into a cleared buffer and is then collected; at 48000 Hz a
// frame is 800 stereo pairs, 1600 floats.
std::vector<float> render_frames(Apu& apu, std::uint32_t rate, int frames) {
  std::vector<float> all;
  std::vector<float> out;
  for (int f = 0; f < frames; ++f) {
    out.clear();
    apu.render(rate, rate / 60, out);
    all.insert(all.end(), out.begin(), out.end());
  }
  return all;
}

// The output stage's high-pass, run independently in double on an ideal input.
std::vector<double> high_pass(const std::vector<double>& x, double k, double gain) {
  // One-pole DC blocker: v is the input minus the tracked level, and the level moves toward x by
  // (1 - k) of v each sample, so a constant input's output decays by k per sample.
  std::vector<double> y(x.size());
  double state = 0.0;
  for (std::size_t n = 0; n < x.size(); ++n) {
    const double v = x[n] - state;
    state = x[n] - k * v;
    y[n] = v * gain;
  }
  return y;
}

TEST(Apu, PowerOnState) {
  const Apu apu;
  EXPECT_EQ(apu.noise.shift_register, 0x7FFF);
  EXPECT_EQ(apu.gains, (std::array<std::uint16_t, 4>{0x100, 0x100, 0x100, 0x100}));
  EXPECT_EQ(apu.output_gain, 1.5f);
  EXPECT_EQ(apu.panning, 0xFF);
  EXPECT_EQ(apu.left_volume, 7);
  EXPECT_EQ(apu.right_volume, 7);
  EXPECT_EQ(apu.sequencer_step, 0);
  EXPECT_TRUE(apu.blip.pairs.empty());
  EXPECT_EQ(apu.pulse1.enabled + apu.pulse2.enabled + apu.wave.enabled + apu.noise.enabled, 0);
  EXPECT_FALSE(apu.any_dac_on());
}

// Duty byte 0x3E loads length 2 and envelope 0xF1 starts at 15, falling each envelope clock. The
// sequencer starts at step 0, so its first 8192 cycles run step 1, which clocks nothing; the
// length ticks at step 2 and reaches 0 at step 4, and step 7 lowers the volume to 14. Eight more
// steps wrap back to 7 for one more envelope clock, and the extra 100 cycles stay in the
// accumulator.
TEST(Apu, FrameSequencerFirstStepIsOne) {
  Apu apu;
  pulse1_note(apu, 0x3E, 0xF1, 0x400);  // length counter 2, envelope falling every clock
  // Rewriting the high byte as 0xC4 keeps frequency 0x400 but adds the length-enable bit 6, so the
  // counter now runs down.
  apu.apply_frame_writes({.master_volume = 0x77,
                          .pulse = std::vector<queues::RegWrite>{{pulse_index::kPulse1FrequencyHigh, 0xC4}}});
  ASSERT_EQ(apu.pulse1.length_counter, 2);

  apu.clock_frame_sequencer(8192);
  EXPECT_EQ(apu.sequencer_step, 1);
  EXPECT_EQ(apu.pulse1.length_counter, 2) << "step 1 clocks nothing";
  apu.clock_frame_sequencer(8191);
  EXPECT_EQ(apu.pulse1.length_counter, 2);
  apu.clock_frame_sequencer(1);
  EXPECT_EQ(apu.sequencer_step, 2);
  EXPECT_EQ(apu.pulse1.length_counter, 1) << "step 2 clocks the lengths";
  EXPECT_EQ(apu.pulse1.volume, 15);
  apu.clock_frame_sequencer(3 * 8192);  // steps 3, 4, 5
  EXPECT_EQ(apu.pulse1.length_counter, 0);
  EXPECT_EQ(apu.pulse1.enabled, 0) << "length expiry at step 4";
  apu.clock_frame_sequencer(2 * 8192);  // steps 6, 7
  EXPECT_EQ(apu.pulse1.volume, 14) << "step 7 clocks the envelope";
  apu.clock_frame_sequencer(8 * 8192 + 100);
  EXPECT_EQ(apu.sequencer_step, 7);
  EXPECT_EQ(apu.pulse1.volume, 13);
  EXPECT_EQ(apu.sequencer_accumulator, 100u);
}

// master_volume 0x25 splits into left 2 (bits 4-6) and right 5 (bits 0-2). Pulse 2's envelope 0x5A
// decodes as initial 5, increase 1, period 2, and frequency 0x312 joins the high byte's low bits 3
// to the low byte 0x12. The music queue applies last, so its duty 0xC0 overrides pulse 1's 0x40,
// its noise envelope 0x22 overrides 0x91, and its pattern replaces the wave queue's.
TEST(Apu, WritesApplyQueueByQueueLaterWins) {
  Apu apu;
  const std::vector<queues::RegWrite> pulse = {
      {pulse_index::kPulse1DutyLength, 0x40},
      {pulse_index::kPulse2DutyLength, 0x80},
      {pulse_index::kPulse2Envelope, 0x5A},
      {pulse_index::kPulse2FrequencyLow, 0x12},
      {pulse_index::kPulse2FrequencyHigh, 0x43},
      {pulse_index::kPulse2FrequencyHigh + 1, 0xFF}};  // past pulse 2: ignored
  const std::vector<queues::WaveWrite> wave = {wave_pattern(0x3C),
                                               wave_write(queues::wave_tag::kLength, 0x10),
                                               wave_write(queues::wave_tag::kOutputLevel, 0x40)};
  // Polynomial 0x5B gives clock shift 5 from the high nibble, the 7-bit width from bit 3 and
  // divisor code 3; control 0x40 sets only length enable, so the noise stays off.
  const std::vector<queues::RegWrite> noise = {{noise_index::kLength, 0x01},
                                               {noise_index::kEnvelope, 0x91},
                                               {noise_index::kPolynomial, 0x5B},
                                               {noise_index::kControl, 0x40}};
  std::vector<queues::ApuWrite> music = {
      music_write(apu_tag::kPulse1DutyLength, 0xC0), music_write(apu_tag::kWaveFrequencyLow, 0x99),
      music_write(apu_tag::kNoiseEnvelope, 0x22), music_write(apu_tag::kNoiseEffectMarker, 0xFF)};
  // The pattern holds 0..15, so its last entry shows whose pattern won; the noise-effect marker
  // above must change nothing.
  queues::ApuWrite pattern;
  pattern.tag = apu_tag::kWavePattern;
  for (std::uint8_t i = 0; i < 16; ++i) pattern.payload[i] = i;
  music.push_back(pattern);

  apu.apply_frame_writes(
      {.master_volume = 0x25, .pulse = pulse, .wave = wave, .noise = noise, .music = music});
  EXPECT_EQ(apu.left_volume, 2);
  EXPECT_EQ(apu.right_volume, 5);
  EXPECT_EQ(apu.pulse1.duty, 3) << "the music queue comes last";
  EXPECT_EQ(apu.pulse2.duty, 2);
  EXPECT_EQ(apu.pulse2.initial_volume, 5);
  EXPECT_EQ(apu.pulse2.envelope_increase, 1);
  EXPECT_EQ(apu.pulse2.envelope_period, 2);
  EXPECT_EQ(apu.pulse2.frequency, 0x312);
  EXPECT_EQ(apu.pulse2.length_enable, 1);
  EXPECT_EQ(apu.pulse2.sweep_period + apu.pulse2.sweep_shift, 0);
  EXPECT_EQ(apu.wave.length_counter, 256 - 0x10);
  EXPECT_EQ(apu.wave.output_level, 2);
  EXPECT_EQ(apu.wave.frequency, 0x099);
  EXPECT_EQ(apu.wave.pattern[15], 15) << "the music's pattern replaced the wave queue's";
  EXPECT_EQ(apu.noise.length_counter, 63);
  EXPECT_EQ(apu.noise.initial_volume, 2) << "music noise envelope 0x22";
  EXPECT_EQ(apu.noise.clock_shift, 5);
  EXPECT_EQ(apu.noise.width7, 1);
  EXPECT_EQ(apu.noise.divisor_code, 3);
  EXPECT_EQ(apu.noise.length_enable, 1);
  EXPECT_EQ(apu.noise.enabled, 0) << "no trigger was written";
}

// Over one second the rate samples take exactly 4194304 cycles, leaving no remainder, and 4194304
// / 8192 = 512 sequencer steps, a multiple of 8, so step and accumulator return to 0. Chunks of
// 777 make the renders end at uneven points.
TEST(Apu, SampleClockKeepsExactTime) {
  // One second of output at any rate is exactly 4194304 cycles: 512 sequencer steps.
  for (const std::uint32_t rate : {44100u, 48000u, 22050u, 32000u, 11025u}) {
    Apu apu;
    std::vector<float> out;
    std::uint32_t left = rate;
    while (left > 0) {
      const std::uint32_t count = std::min(left, 777u);
      apu.render(rate, count, out);
      left -= count;
    }
    EXPECT_EQ(out.size(), 2u * rate);
    EXPECT_EQ(apu.sample_clock_remainder, 0u) << rate;
    EXPECT_EQ(apu.sequencer_step, 0) << rate;
    EXPECT_EQ(apu.sequencer_accumulator, 0u) << rate;
  }
}

TEST(Apu, TimersAdvanceByTheirPeriods) {
  // After one second (4194304 cycles) each channel has stepped floor(4194304 / period) times:
  // its first step falls a whole period after the trigger.
  constexpr std::uint32_t kSecond = 4194304;
  Apu apu;
  pulse1_note(apu, 0x80, 0xF0, 0x123);
  const std::vector<queues::RegWrite> pulse2 = {{pulse_index::kPulse2DutyLength, 0x80},
                                                {pulse_index::kPulse2Envelope, 0x08},
                                                {pulse_index::kPulse2FrequencyLow, 0xFF},
                                                {pulse_index::kPulse2FrequencyHigh, 0x87}};
  const std::vector<queues::WaveWrite> wave = {
      wave_pattern(0x12), wave_write(queues::wave_tag::kDacEnable, 0x80),
      wave_write(queues::wave_tag::kFrequencyLow, 0x21), wave_write(queues::wave_tag::kFrequencyHigh, 0x85)};
  const std::vector<queues::RegWrite> noise = {
      {noise_index::kEnvelope, 0xF0}, {noise_index::kPolynomial, 0x76}, {noise_index::kControl, 0x80}};
  apu.apply_frame_writes({.master_volume = 0x77, .pulse = pulse2, .wave = wave, .noise = noise});
  std::vector<float> out;
  for (int f = 0; f < 60; ++f) apu.render(48000, 800, out);

  // Worked periods: pulse 1 is (2048 - 0x123) x 4 = 7028 cycles, pulse 2 at 0x7FF is 4 cycles, the
  // wave (2048 - 0x521) x 2 = 1470; noise code 6 with shift 7 is 96 << 7 = 12288, so 341 steps fit
  // in the second.
  const std::uint32_t p1 = 8192 - 4 * 0x123, p2 = 8192 - 4 * 0x7FF, pw = 4096 - 2 * 0x521;
  const std::uint32_t pn = (16 * 6) << 7;
  EXPECT_EQ(apu.pulse1.duty_position, (kSecond / p1) % 8);
  // After floor(S / p) steps at p, 2p, ..., the next is due at (floor(S / p) + 1) x p, which
  // leaves p - S mod p cycles on the timer.
  EXPECT_EQ(apu.pulse1.timer, p1 - kSecond % p1);
  EXPECT_EQ(apu.pulse2.duty_position, (kSecond / p2) % 8) << "volume 0 still steps";
  EXPECT_EQ(apu.wave.position, (kSecond / pw) % 32);
  EXPECT_EQ(apu.wave.timer, pw - kSecond % pw);
  // A fresh channel's register, stepped one at a time the same number of times, checks the model's
  // word-at-a-time shifting.
  NoiseChannel reference;
  for (std::uint32_t i = 0; i < kSecond / pn; ++i) reference.step();
  EXPECT_EQ(apu.noise.shift_register, reference.shift_register);
  EXPECT_EQ(apu.noise.timer, pn - kSecond % pn);
}

TEST(Apu, PulseNotePitch) {
  // The pulse frequency in Hz is 131072 / (2048 - frequency value): eight steps of
  // (2048 - value) x 4 cycles. Count rising crossings over one second, with a little hysteresis
  // so the ringing at an edge does not count twice.
  struct Case {
    std::uint16_t frequency;
    double hz;
  };
  // Frequency 1750 gives 131072 / 298 = 439.83 Hz; over one second of samples the rising count
  // must land within 2 of it.
  for (const auto c : {Case{1750, 439.83}, Case{1546, 261.10}, Case{1024, 128.0}, Case{1985, 2080.51}}) {
    Apu apu;
    pulse1_note(apu, 0x80, 0xF0, c.frequency);
    const std::vector<float> out = render_frames(apu, 48000, 60);
    int rising = 0;
    // Starting high means the first counted rise follows a fall below -0.05; only left samples, at
    // even indices, are read.
    bool high = true;
    for (std::size_t n = 0; n < out.size(); n += 2) {
      if (high && out[n] < -0.05f) high = false;
      if (!high && out[n] > 0.05f) {
        high = true;
        ++rising;
      }
    }
    EXPECT_NEAR(rising, c.hz, 2.0) << c.frequency;
  }
}

TEST(Apu, PulseSquareMatchesIdealWave) {
  // Pulse 1, duty 2, frequency 0 (8192 cycles a step), full volume, both sides at volume 7:
  // the ideal wave is 0.25 while the duty position is 0, 5, 6 or 7, else 0. The band-limited
  // output matches it through the same high-pass away from the edges; a step at time t is
  // centred on output sample t + 16.
  constexpr std::uint32_t kRate = 48000;
  constexpr double kCyclesPerSample = 4194304.0 / kRate;
  Apu apu;
  pulse1_note(apu, 0x80, 0xF0, 0x000);
  const std::vector<float> out = render_frames(apu, kRate, 8);

  std::vector<double> ideal(out.size() / 2);
  std::vector<bool> near_edge(ideal.size(), false);
  for (std::size_t n = 0; n < ideal.size(); ++n) {
    // A step shows centred 16 samples after its time, so sample n sees the wave as it was (n - 16)
    // samples' worth of cycles in, about 87.38 cycles per sample.
    const double cycles = (static_cast<double>(n) - 16.0) * kCyclesPerSample;
    if (cycles < 0) continue;
    const auto position = static_cast<std::uint64_t>(cycles / 8192.0) % 8;
    ideal[n] = (position == 0 || position >= 5) ? 0.25 : 0.0;
    const double to_edge = std::fmod(cycles, 8192.0);
    // Samples within 20 output samples of a duty step are skipped, where the band-limited edge
    // rings.
    near_edge[n] = to_edge < 20 * kCyclesPerSample || 8192.0 - to_edge < 20 * kCyclesPerSample;
  }
  // The per-sample pole is 0.999958 raised to the cycles per sample, and 1.5 is the model's
  // default output gain.
  const std::vector<double> expected = high_pass(ideal, std::pow(0.999958, kCyclesPerSample), 1.5);
  int compared = 0;
  for (std::size_t n = 20; n < ideal.size(); ++n) {
    if (near_edge[n]) continue;
    ++compared;
    ASSERT_NEAR(out[2 * n], expected[n], 2e-3) << "sample " << n;
    // Both sides run at volume 7 with full panning, so left and right must be bit-identical.
    ASSERT_EQ(out[2 * n + 1], out[2 * n]) << "sample " << n;
  }
  EXPECT_GT(compared, 3000);
}

TEST(Apu, OneFullChannelReachesAQuarter) {
  // A constant 15 at gain 1.0 and volume 7 is 0.25 before the output gain; left volume 3 is half
  // of that on the left, exactly.
  Apu apu;
  // Master 0x37 puts the left at volume 3, factor 4, against the right's factor 8: exactly half.
  // The 0.25 is level 15 x gain 256 x factor 8 x the kernel and phase sums 2^23 = 15 x 2^34, times
  // the output scale 1 / (15 x 2^36).
  wave_full_scale(apu, 0x37);
  const std::vector<float> out = render_frames(apu, 48000, 2);
  // The wave's first sample loads at its first step, 2 cycles in; the step then holds.
  std::vector<double> ideal(out.size() / 2, 0.25);
  // The step lands 2 cycles in and shows 16 samples later, so the ideal is silent until then.
  for (std::size_t n = 0; n < 16; ++n) ideal[n] = 0.0;
  const std::vector<double> expected = high_pass(ideal, std::pow(0.999958, 4194304.0 / 48000), 1.5);
  // Samples from 40 on are compared, past the start-up ringing; the right channel is checked
  // against the ideal and the left must be exactly half of it.
  for (std::size_t n = 40; n < ideal.size(); ++n) {
    ASSERT_NEAR(out[2 * n + 1], expected[n], 2e-3) << n;
    ASSERT_EQ(out[2 * n] * 2.0f, out[2 * n + 1]) << n;
  }
}

TEST(Apu, GainsAndPanningScaleChannels) {
  struct Case {
    const char* name;
    std::uint16_t wave_gain;
    std::uint8_t panning;
    float left_ratio;  // of the unity-gain, both-sides output
    float right_ratio;
  };
  // Panning 0x40 sets only bit 6 = 4 + kWave, the wave's left bit; 0x04 sets only bit 2, its right
  // bit. Gain 0x80 is 0.5 in 8.8.
  const Case cases[] = {
      {"half gain", 0x80, 0xFF, 0.5f, 0.5f},
      {"wave on the left only", 0x100, 0x40, 1.0f, 0.0f},
      {"wave on the right only", 0x100, 0x04, 0.0f, 1.0f},
      {"muted", 0, 0xFF, 0.0f, 0.0f},
  };
  Apu reference;
  wave_full_scale(reference, 0x77);
  // Only the wave sounds and the output path is linear, so each case is this unity-gain,
  // full-panning output scaled per side, within the 4 ULPs that ASSERT_FLOAT_EQ allows.
  const std::vector<float> full = render_frames(reference, 44100, 1);
  for (const Case& c : cases) {
    Apu apu;
    apu.gains[Apu::kWave] = c.wave_gain;
    apu.panning = c.panning;
    wave_full_scale(apu, 0x77);
    const std::vector<float> out = render_frames(apu, 44100, 1);
    ASSERT_EQ(out.size(), full.size());
    for (std::size_t n = 30; n < out.size() / 2; ++n) {
      ASSERT_FLOAT_EQ(out[2 * n], full[2 * n] * c.left_ratio) << c.name << " sample " << n;
      ASSERT_FLOAT_EQ(out[2 * n + 1], full[2 * n + 1] * c.right_ratio) << c.name << " sample " << n;
    }
  }
}

TEST(Apu, ExactSilenceWhenEveryDacIsOff) {
  Apu apu;
  pulse1_note(apu, 0x80, 0xF0, 0x700);
  wave_full_scale(apu, 0x77);
  const std::vector<queues::RegWrite> noise = {
      {noise_index::kEnvelope, 0xF0}, {noise_index::kPolynomial, 0x21}, {noise_index::kControl, 0x80}};
  apu.apply_frame_writes({.master_volume = 0x77, .noise = noise});
  std::vector<float> out = render_frames(apu, 48000, 1);
  EXPECT_NE(out[1000], 0.0f);

  // Envelopes 0x00 and 0x07 leave the pulse and noise DACs off, and the wave's DAC-enable write of
  // 0 turns it off, as the any_dac_on check confirms.
  const std::vector<queues::RegWrite> pulse_off = {{pulse_index::kPulse1Envelope, 0x00},
                                                   {pulse_index::kPulse2Envelope, 0x00}};
  const std::vector<queues::WaveWrite> wave_off = {wave_write(queues::wave_tag::kDacEnable, 0x00)};
  const std::vector<queues::RegWrite> noise_off = {{noise_index::kEnvelope, 0x07}};
  apu.apply_frame_writes({.master_volume = 0x77, .pulse = pulse_off, .wave = wave_off, .noise = noise_off});
  EXPECT_FALSE(apu.any_dac_on());
  out = render_frames(apu, 48000, 3);
  // With every DAC off the read gives exact zeros from the first sample, not a decay of the
  // high-pass state.
  for (std::size_t n = 0; n < out.size(); ++n) ASSERT_EQ(out[n], 0.0f) << n;

  // Envelope 0x08 turns a DAC on at volume 0: the output is no longer forced to silence.
  apu.apply_frame_writes(
      {.master_volume = 0x77, .pulse = std::vector<queues::RegWrite>{{pulse_index::kPulse2Envelope, 0x08}}});
  EXPECT_TRUE(apu.any_dac_on());
}

// The render as a plain loop: every output frame checks every channel at its start, and every
// change goes in as a stereo delta. The model's faster bookkeeping must give the same samples.
void reference_render(Apu& apu, std::uint32_t rate, std::size_t count, std::vector<float>& out) {
  // The buffer keeps 34 guard pairs beyond the samples, the same guard the model reserves.
  apu.blip.reserve_pairs(count + 34);
  std::array<std::int32_t, 4> fl{}, fr{};
  for (int c = 0; c < 4; ++c) {
    fl[c] = ((apu.panning >> (4 + c)) & 1) ? apu.gains[c] * (apu.left_volume + 1) : 0;
    fr[c] = ((apu.panning >> c) & 1) ? apu.gains[c] * (apu.right_volume + 1) : 0;
  }
  // r0 is the remainder at the render's start; step times below are (cycles x rate - r0) / 2^22
  // output samples from it.
  const std::int64_t r0 = apu.sample_clock_remainder;
  std::int64_t elapsed = 0;
  const auto amplitude = [&](int c) {
    switch (c) {
      case 0:
        return apu.pulse1.amplitude();
      case 1:
        return apu.pulse2.amplitude();
      case 2:
        return apu.wave.amplitude();
      default:
        return apu.noise.amplitude();
    }
  };
  // Each output frame takes (remainder + 4194304) / rate cycles, runs the sequencer through them,
  // emits every channel's pair at the frame's start, then steps each enabled channel across the
  // frame, emitting after every step. A pair goes in as a stereo delta only when it differs from
  // the last one emitted, the rule the model's level steps must reproduce exactly.
  for (std::size_t n = 0; n < count; ++n) {
    const std::uint64_t clock = std::uint64_t{apu.sample_clock_remainder} + 4194304;
    const auto cycles = static_cast<std::uint32_t>(clock / rate);
    apu.sample_clock_remainder = static_cast<std::uint32_t>(clock % rate);
    apu.clock_frame_sequencer(cycles);
    const auto t = [&](std::uint32_t x) { return static_cast<double>((elapsed + x) * rate - r0) * 0x1p-22; };
    const auto emit = [&](int c, double time) {
      const Apu::StereoAmplitude now{amplitude(c) * fl[c], amplitude(c) * fr[c]};
      if (now == apu.last_amplitude[c]) return;
      apu.blip.add_delta(time, now.left - apu.last_amplitude[c].left,
                         now.right - apu.last_amplitude[c].right);
      apu.last_amplitude[c] = now;
    };
    for (int c = 0; c < 4; ++c) emit(c, t(0));
    const auto run = [&](auto& channel, int c) {
      if (cycles < channel.timer) {
        channel.timer -= cycles;
        return;
      }
      const std::uint32_t period = channel.period();
      std::uint32_t x = channel.timer;
      for (;;) {
        channel.step();
        emit(c, t(x));
        // This is the model's span - x < period turned around: a step falling exactly on the
        // frame's last cycle still runs here, and the timer keeps period - (cycles - x).
        if (x + period > cycles) break;
        x += period;
      }
      channel.timer = period - (cycles - x);
    };
    if (apu.pulse1.enabled) run(apu.pulse1, 0);
    if (apu.pulse2.enabled) run(apu.pulse2, 1);
    if (apu.wave.enabled && apu.wave.dac_on) run(apu.wave, 2);
    if (apu.noise.enabled) run(apu.noise, 3);
    elapsed += cycles;
  }
  const auto k = static_cast<float>(std::pow(0.999958, 4194304.0 / rate));
  apu.blip.read(count, out, apu.any_dac_on(), 1.0 / (15.0 * 0x1p36), apu.high_pass, k, apu.output_gain);
}

TEST(Apu, RenderMatchesThePlainLoopExactly) {
  // A busy script with every channel sounding, envelopes and a sweep running, and the gains,
  // panning and master volume changing between frames.
  const auto script = [](Apu& apu, int frame) {
    // Writes come every seventh frame with the frequency low byte, polynomial and master volume
    // varying by frame, while gains and panning change every frame, so renders start with pairs
    // made under an earlier render's stereo factors.
    if (frame % 7 == 0) {
      const std::vector<queues::RegWrite> pulse = {
          {pulse_index::kPulse1Sweep, 0x2B},
          {pulse_index::kPulse1DutyLength, 0x80},
          {pulse_index::kPulse1Envelope, 0xF3},
          {pulse_index::kPulse1FrequencyLow, static_cast<std::uint8_t>(0x40 + frame)},
          {pulse_index::kPulse1FrequencyHigh, 0x86},
          {pulse_index::kPulse2DutyLength, 0xC0},
          {pulse_index::kPulse2Envelope, 0x39},
          {pulse_index::kPulse2FrequencyLow, 0xE0},
          {pulse_index::kPulse2FrequencyHigh, 0x87}};
      const std::vector<queues::WaveWrite> wave = {
          wave_pattern(0x9C), wave_write(queues::wave_tag::kDacEnable, 0x80),
          wave_write(queues::wave_tag::kOutputLevel, 0x40),
          wave_write(queues::wave_tag::kFrequencyLow, static_cast<std::uint8_t>(frame)),
          wave_write(queues::wave_tag::kFrequencyHigh, 0x86)};
      const std::vector<queues::RegWrite> noise = {
          {noise_index::kEnvelope, 0xA2},
          {noise_index::kPolynomial, static_cast<std::uint8_t>(frame % 2 ? 0x21 : 0x0B)},
          {noise_index::kControl, 0x80}};
      apu.apply_frame_writes({.master_volume = static_cast<std::uint8_t>(frame % 3 ? 0x77 : 0x35),
                              .pulse = pulse,
                              .wave = wave,
                              .noise = noise});
    }
    // Gains run 0, 0x40, ..., 0x100 by frame % 5, including a muted channel.
    apu.gains[frame % 4] = static_cast<std::uint16_t>(0x40 * (frame % 5));
    // 0x5A puts pulse 1 and the wave on the left only and pulse 2 and the noise on the right only.
    apu.panning = frame % 6 == 5 ? 0x5A : 0xFF;
  };
  for (const std::uint32_t rate : {48000u, 22050u}) {
    Apu model;
    Apu reference;
    std::vector<float> a;
    std::vector<float> b;
    for (int frame = 0; frame < 40; ++frame) {
      script(model, frame);
      script(reference, frame);
      a.clear();
      b.clear();
      // Counts alternate between rate / 60 and one more; ASSERT_EQ on the vectors demands equal
      // floats.
      model.render(rate, rate / 60 + frame % 2, a);
      reference_render(reference, rate, rate / 60 + frame % 2, b);
      ASSERT_EQ(a, b) << "rate " << rate << " frame " << frame;
    }
  }
}

TEST(Apu, RenderMatchesThePlainLoopAtDenseStepsAndOddRates) {
  // Every channel at its fastest and loudest, all four sharing their stereo factors: the level
  // changes of a render pile up as densely as they can. At low rates one output frame holds
  // several sequencer steps; at high rates several output frames pass between two of them.
  const auto dense = [](Apu& apu, std::uint8_t noise_polynomial) {
    // Pulse 1 at 0x7FF steps every 4 cycles, pulse 2 at 0x7FE every 8, the wave every 2; at unity
    // gain, full panning and master 0x77 the four channels share one level sum.
    const std::vector<queues::RegWrite> pulse = {
        {pulse_index::kPulse1Sweep, 0x00},         {pulse_index::kPulse1DutyLength, 0x80},
        {pulse_index::kPulse1Envelope, 0xF0},      {pulse_index::kPulse1FrequencyLow, 0xFF},
        {pulse_index::kPulse1FrequencyHigh, 0x87}, {pulse_index::kPulse2DutyLength, 0xC0},
        {pulse_index::kPulse2Envelope, 0xF0},      {pulse_index::kPulse2FrequencyLow, 0xFE},
        {pulse_index::kPulse2FrequencyHigh, 0x87}};
    const std::vector<queues::WaveWrite> wave = {
        wave_pattern(0xF0), wave_write(queues::wave_tag::kDacEnable, 0x80),
        wave_write(queues::wave_tag::kOutputLevel, 0x20), wave_write(queues::wave_tag::kFrequencyLow, 0xFF),
        wave_write(queues::wave_tag::kFrequencyHigh, 0x87)};
    // Polynomial 0x08 sets the 7-bit width, taking the one-shift-at-a-time path; 0x00 takes the
    // 15-bit stream path.
    const std::vector<queues::RegWrite> noise = {{noise_index::kEnvelope, 0xF0},
                                                 {noise_index::kPolynomial, noise_polynomial},
                                                 {noise_index::kControl, 0x80}};
    apu.apply_frame_writes({.master_volume = 0x77, .pulse = pulse, .wave = wave, .noise = noise});
  };
  // At 100 Hz one output frame spans 41943 cycles, about five sequencer steps; at 96000 Hz about
  // 187 frames pass between steps.
  for (const std::uint32_t rate : {96000u, 8000u, 100u}) {
    for (const std::uint8_t noise_polynomial : {0x00, 0x08}) {
      Apu model;
      Apu reference;
      std::vector<float> a;
      std::vector<float> b;
      for (int frame = 0; frame < 6; ++frame) {
        if (frame % 4 == 0) {
          dense(model, noise_polynomial);
          dense(reference, noise_polynomial);
        }
        a.clear();
        b.clear();
        // A render of no samples changes nothing.
        model.render(rate, 0, a);
        ASSERT_TRUE(a.empty());
        model.render(rate, rate / 60 + 1, a);
        reference_render(reference, rate, rate / 60 + 1, b);
        ASSERT_EQ(a, b) << "rate " << rate << " noise " << int{noise_polynomial} << " frame " << frame;
        ASSERT_EQ(model.noise.shift_register, reference.noise.shift_register);
      }
    }
  }
}

TEST(Apu, RateZeroCountsAsOne) {
  Apu apu;
  pulse1_note(apu, 0x80, 0xF0, 0x700);
  std::vector<float> out;
  // Rate 0 renders at 1 Hz: 3 samples give 6 floats, each sample 4194304 cycles.
  apu.render(0, 3, out);
  EXPECT_EQ(out.size(), 6u);
  // Each sample at 1 Hz is a whole second: 512 sequencer steps.
  EXPECT_EQ(apu.sequencer_step, 0);
  // The high byte 0x80 lacks length-enable bit 6, so three seconds do not end the note.
  EXPECT_EQ(apu.pulse1.enabled, 1);
  for (const float v : out) EXPECT_TRUE(std::isfinite(v));
}

TEST(Apu, ChannelGainFromVolume) {
  struct Case {
    float volume;
    std::uint16_t gain;
  };
  // 0.3 gives round(76.8) = 77; -0.5 rounds to -128, not above 0, so 0; 1.0 is not above 1 but
  // rounds to 256 = 0x100.
  for (const auto c : {Case{2.0f, 0x100}, Case{1.0f, 0x100}, Case{0.5f, 0x80}, Case{0.3f, 77}, Case{0.0f, 0},
                       Case{-0.5f, 0}}) {
    EXPECT_EQ(channel_gain(c.volume), c.gain) << c.volume;
  }
}

}  // namespace
}  // namespace orv2::audio
