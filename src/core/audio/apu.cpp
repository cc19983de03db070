#include "core/audio/apu.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/audio/channel_units.hpp"
#include "core/audio/registers.hpp"

namespace orv2::audio {

namespace {

// Guard pairs the buffer keeps past the samples of a render: the kernel's 32 taps from time -1.
constexpr std::size_t kBlipGuard = 34;
// Integrated amplitude units to output: channel level 0-15, gain 8.8, volume + 1 up to 8,
// kernel sum 2^15 and phase weights summing to 2^8.
constexpr double kOutputScale = 1.0 / (15.0 * 68719476736.0);  // 1 / (15 x 2^36)
// Output time 0 as a cycle count x rate: one sample (time -1 is the buffer's start) is 2^22.
constexpr std::int64_t kOneSample = std::int64_t{1} << 22;
// Beyond this a cycle count x rate would no longer be exact as a double: the general path.
constexpr std::int64_t kExactLimit = std::int64_t{1} << 52;

struct Factors {
  std::int32_t left = 0;
  std::int32_t right = 0;
  bool operator==(const Factors&) const = default;
};

// Where a step at cycle c of the render falls, from the time t = (c x rate - R0) x 2^-22 in
// output samples. `scaled` is c x rate - R0 + 2^22, so the position (t + 1) x 65536 is that
// shifted down by 6; the same integer the double arithmetic gives, computed without it.
std::uint64_t position_of(std::int64_t scaled) {
  if (scaled >= 0 && scaled < kExactLimit) return static_cast<std::uint64_t>(scaled >> 6);
  if (scaled < 0) return 0;
  return blip_position(static_cast<double>(scaled - kOneSample) * 0x1p-22);
}

// One channel's mixing state during a render.
struct ChannelMix {
  Apu::StereoAmplitude& last;  // the pair last emitted, level x factors
  Factors factors;             // fixed for the render
  BlipLevelSteps* steps;       // the render's level changes, shared by channels of equal factors
  std::uint8_t level = 0;      // the level that `last` stands for

  void change_to(std::uint8_t amplitude, std::int64_t scaled) {
    steps->add_step_at(position_of(scaled), amplitude - level);
    level = amplitude;
  }
};

// At the render's first output frame: the general path, since `last` may still hold a pair made
// with the factors of an earlier render.
void emit_at_render_start(BlipBuffer& blip, ChannelMix& mix, std::uint8_t amplitude, std::int64_t scaled) {
  const Apu::StereoAmplitude now{amplitude * mix.factors.left, amplitude * mix.factors.right};
  mix.level = amplitude;
  if (now == mix.last) return;
  blip.add_delta(static_cast<double>(scaled - kOneSample) * 0x1p-22, now.left - mix.last.left,
                 now.right - mix.last.right);
  mix.last = now;
}

// A cycle c of the render as the integer c x rate - R0 + 2^22 that `position_of` takes.
struct Clock {
  std::int64_t rate;
  std::int64_t base;  // for cycle 0 of the render: 2^22 - R0

  std::int64_t scaled(std::int64_t cycle) const { return base + cycle * rate; }
};

// Clocks a pulse or wave channel through `span` cycles from `from` (the render's cycle count at
// the span's start): the first step falls when the timer runs out, the next ones every period;
// a step may change the amplitude.
template <class Channel>
void clock_channel(Channel& channel, std::uint32_t span, std::int64_t from, ChannelMix& mix, const Clock& clock) {
  if (span < channel.timer) {
    channel.timer -= span;
    return;
  }
  const std::uint32_t period = channel.period();
  const std::int64_t step_scaled = std::int64_t{period} * clock.rate;
  std::uint32_t x = channel.timer;
  std::int64_t scaled = clock.scaled(from + x);
  for (;;) {
    channel.step();
    const std::uint8_t amplitude = channel.amplitude();
    if (amplitude != mix.level) mix.change_to(amplitude, scaled);
    if (span - x < period) break;
    x += period;
    scaled += step_scaled;
  }
  channel.timer = period - (span - x);
}

// Steps the noise register `steps` times (at most kNoiseWord) and returns the output bits: bit j
// is bit 0 of the register after step j + 1.
constexpr std::uint32_t kNoiseWord = 48;
std::uint64_t shift_noise(std::uint32_t& reg, std::uint32_t steps, bool width7) {
  if (width7 || reg > 0x7FFF) {
    // The feedback also replaces bit 6 (or a stray bit 15 shifts in): one shift at a time.
    const std::uint32_t bit6 = width7 ? 0x40u : 0u;
    std::uint64_t bits = 0;
    for (std::uint32_t j = 0; j < steps; ++j) {
      const std::uint32_t feedback = (reg ^ (reg >> 1)) & 1;
      reg = (((reg >> 1) | (feedback << 14)) & ~bit6) | ((feedback << 6) & bit6);
      bits |= std::uint64_t{reg & 1} << j;
    }
    return bits;
  }
  // In 15-bit width the register is a window on a bit stream e with e[m + 15] = e[m] ^ e[m + 1]:
  // bit i of the register after j steps is e[j + i]. Fourteen new stream bits follow at once
  // from the fifteen before them.
  std::uint64_t stream = reg;
  for (std::uint32_t known = 15; known < 64; known += 14) {
    const std::uint64_t next = ((stream >> (known - 15)) ^ (stream >> (known - 14))) & 0x3FFF;
    stream |= next << known;
  }
  reg = static_cast<std::uint32_t>(stream >> steps) & 0x7FFF;
  return (stream >> 1) & ((std::uint64_t{1} << steps) - 1);
}

// The noise channel through `span` cycles: its register shifts a word of steps at a time, and
// the amplitude changes wherever the output bit flips.
void clock_noise(NoiseChannel& noise, std::uint32_t span, std::int64_t from, ChannelMix& mix, const Clock& clock) {
  if (span < noise.timer) {
    noise.timer -= span;
    return;
  }
  const std::uint32_t period = noise.period();
  const std::uint32_t steps = 1 + (span - noise.timer) / period;
  const std::uint32_t last_x = noise.timer + (steps - 1) * period;
  const std::int64_t step_scaled = std::int64_t{period} * clock.rate;
  std::int64_t scaled = clock.scaled(from + noise.timer);
  // While the channel is clocked it is enabled: its amplitude is the volume while bit 0 is 0.
  const std::uint8_t volume = noise.volume;
  const bool width7 = noise.width7 != 0;
  std::uint32_t reg = noise.shift_register;
  // The output bit (1 = silent) before the first step, as the level shows it.
  std::uint64_t previous = mix.level == 0 ? 1 : 0;
  for (std::uint32_t done = 0; done < steps;) {
    const std::uint32_t chunk = std::min(kNoiseWord, steps - done);
    const std::uint64_t bits = shift_noise(reg, chunk, width7);
    if (volume != 0) {
      std::uint64_t flips = (bits ^ ((bits << 1) | previous)) & ((std::uint64_t{1} << chunk) - 1);
      while (flips != 0) {
        const int j = std::countr_zero(flips);
        flips &= flips - 1;
        const std::uint8_t amplitude = ((bits >> j) & 1) != 0 ? 0 : volume;
        mix.change_to(amplitude, scaled + j * step_scaled);
      }
      previous = (bits >> (chunk - 1)) & 1;
    }
    done += chunk;
    scaled += chunk * step_scaled;
  }
  noise.shift_register = static_cast<std::uint16_t>(reg);
  noise.timer = period - (span - last_x);
}

}  // namespace

std::uint16_t channel_gain(float volume) {
  if (volume > 1.0f) return kUnityGain;
  const float scaled = std::round(volume * 256.0f);
  return scaled > 0.0f ? static_cast<std::uint16_t>(scaled) : 0;
}

void Apu::apply_frame_writes(const FrameWrites& writes) {
  left_volume = master_left_volume(writes.master_volume);
  right_volume = master_right_volume(writes.master_volume);
  for (const queues::RegWrite& w : writes.pulse) write_pulse(w);
  for (const queues::WaveWrite& w : writes.wave) write_wave(w);
  for (const queues::RegWrite& w : writes.noise) write_noise(w);
  for (const queues::ApuWrite& w : writes.music) write_music(w);
}

void Apu::write_pulse(const queues::RegWrite& w) {
  if (w.index <= queues::pulse_index::kPulse1FrequencyHigh) {
    pulse1.write(static_cast<PulseRegister>(w.index), w.value);
  } else if (w.index <= queues::pulse_index::kPulse2FrequencyHigh) {
    pulse2.write(static_cast<PulseRegister>(w.index - queues::pulse_index::kPulse2Shift), w.value);
  }
}

void Apu::write_wave(const queues::WaveWrite& w) {
  if (w.tag == queues::wave_tag::kPattern) {
    wave.load_pattern(w.payload);
  } else if (w.tag < queues::wave_tag::kPattern) {
    wave.write(static_cast<WaveRegister>(w.tag), w.value());
  }
}

void Apu::write_noise(const queues::RegWrite& w) {
  if (w.index <= queues::noise_index::kControl) noise.write(static_cast<NoiseRegister>(w.index), w.value);
}

void Apu::write_music(const queues::ApuWrite& w) {
  const std::uint8_t tag = w.tag;
  if (tag <= queues::apu_tag::kPulse1FrequencyHigh) {
    pulse1.write(static_cast<PulseRegister>(tag), w.value());
  } else if (tag <= queues::apu_tag::kPulse2FrequencyHigh) {
    pulse2.write(static_cast<PulseRegister>(tag - queues::pulse_index::kPulse2Shift), w.value());
  } else if (tag <= queues::apu_tag::kWaveFrequencyHigh) {
    wave.write(static_cast<WaveRegister>(tag - queues::apu_tag::kWaveDacEnable), w.value());
  } else if (tag == queues::apu_tag::kWavePattern) {
    wave.load_pattern(w.payload);
  } else if (tag <= queues::apu_tag::kNoiseControl) {
    noise.write(static_cast<NoiseRegister>(tag - queues::apu_tag::kNoiseLength), w.value());
  }
  // The noise-effect marker is the driver's business; the chip ignores it.
}

void Apu::clock_frame_sequencer(std::uint32_t cycles) {
  sequencer_accumulator += cycles;
  while (sequencer_accumulator >= kFrameSequencerPeriod) {
    sequencer_accumulator -= kFrameSequencerPeriod;
    sequencer_step = (sequencer_step + 1) & 7;
    if ((sequencer_step & 1) == 0) {
      clock_length(pulse1);
      clock_length(pulse2);
      clock_length(wave);
      clock_length(noise);
    }
    if (sequencer_step == 2 || sequencer_step == 6) pulse1.clock_sweep();
    if (sequencer_step == 7) {
      clock_envelope(pulse1);
      clock_envelope(pulse2);
      clock_envelope(noise);
    }
  }
}

bool Apu::any_dac_on() const {
  return dac_on(pulse1) || dac_on(pulse2) || wave.dac_on != 0 || dac_on(noise);
}

void Apu::render(std::uint32_t rate, std::size_t count, std::vector<float>& out) {
  rate = rate != 0 ? rate : 1;
  blip.reserve_pairs(count + kBlipGuard);
  for (BlipLevelSteps& steps : level_steps_) steps.reserve(count + kBlipGuard);
  // Without an output frame nothing runs, nothing is emitted, and the last pairs stay.
  if (count == 0) return;

  // Channels with equal stereo factors share one sum of level steps, folded once.
  std::array<Factors, 4> factors{};
  std::array<BlipLevelSteps*, 4> sums{};
  for (std::size_t c = 0; c < factors.size(); ++c) {
    const std::int32_t gain = gains[c];
    factors[c].left = ((panning >> (4 + c)) & 1) != 0 ? gain * (left_volume + 1) : 0;
    factors[c].right = ((panning >> c) & 1) != 0 ? gain * (right_volume + 1) : 0;
    sums[c] = &level_steps_[c];
    for (std::size_t e = 0; e < c; ++e) {
      if (factors[e] == factors[c]) {
        sums[c] = sums[e];
        break;
      }
    }
  }
  std::array<ChannelMix, 4> mix = {
      ChannelMix{last_amplitude[kPulse1], factors[kPulse1], sums[kPulse1]},
      ChannelMix{last_amplitude[kPulse2], factors[kPulse2], sums[kPulse2]},
      ChannelMix{last_amplitude[kWave], factors[kWave], sums[kWave]},
      ChannelMix{last_amplitude[kNoise], factors[kNoise], sums[kNoise]},
  };

  const Clock clock{rate, kOneSample - std::int64_t{sample_clock_remainder}};

  // Between sequencer steps nothing but the channels' own steps changes a channel, so the output
  // frames from one sequencer step to the next form a span through which each channel is clocked
  // at once; the amplitudes are checked at the start of the render and of each such span.
  std::int64_t elapsed = 0;
  for (std::size_t n = 0; n < count;) {
    // One output frame: (remainder + 4194304) / rate cycles, the rest carried.
    const std::uint64_t frame_clock = std::uint64_t{sample_clock_remainder} + kChipClock;
    std::uint32_t span = static_cast<std::uint32_t>(frame_clock / rate);
    sample_clock_remainder = static_cast<std::uint32_t>(frame_clock % rate);
    if (sequencer_accumulator + span < kFrameSequencerPeriod) {
      sequencer_accumulator += span;
    } else {
      clock_frame_sequencer(span);
    }
    const std::array<std::uint8_t, 4> amplitudes = {pulse1.amplitude(), pulse2.amplitude(), wave.amplitude(),
                                                    noise.amplitude()};
    const std::int64_t start_scaled = clock.scaled(elapsed);
    for (std::size_t c = 0; c < mix.size(); ++c) {
      if (n == 0) {
        emit_at_render_start(blip, mix[c], amplitudes[c], start_scaled);
      } else if (amplitudes[c] != mix[c].level) {
        mix[c].change_to(amplitudes[c], start_scaled);
      }
    }
    ++n;
    // The next m frames hold (remainder + m x 4194304) / rate cycles; they all pass without a
    // sequencer step while that stays below the cycles the sequencer still needs.
    const std::uint64_t need = kFrameSequencerPeriod - sequencer_accumulator;
    const std::uint64_t fitting = (need * rate - sample_clock_remainder - 1) / kChipClock;
    const std::uint64_t frames = std::min<std::uint64_t>(fitting, count - n);
    const std::uint64_t clock_total = sample_clock_remainder + frames * kChipClock;
    const auto cycles = static_cast<std::uint32_t>(clock_total / rate);
    sample_clock_remainder = static_cast<std::uint32_t>(clock_total % rate);
    sequencer_accumulator += cycles;
    span += cycles;
    n += static_cast<std::size_t>(frames);

    if (pulse1.enabled != 0) clock_channel(pulse1, span, elapsed, mix[kPulse1], clock);
    if (pulse2.enabled != 0) clock_channel(pulse2, span, elapsed, mix[kPulse2], clock);
    if (wave.enabled != 0 && wave.dac_on != 0) clock_channel(wave, span, elapsed, mix[kWave], clock);
    if (noise.enabled != 0) clock_noise(noise, span, elapsed, mix[kNoise], clock);
    elapsed += span;
  }
  for (std::size_t c = 0; c < mix.size(); ++c) {
    mix[c].last = {mix[c].level * factors[c].left, mix[c].level * factors[c].right};
    if (sums[c] == &level_steps_[c]) level_steps_[c].fold_into(blip, factors[c].left, factors[c].right);
  }

  const auto k = static_cast<float>(std::pow(0.999958, static_cast<double>(kChipClock) / rate));
  blip.read(count, out, any_dac_on(), kOutputScale, high_pass, k, output_gain);
}

}  // namespace orv2::audio
