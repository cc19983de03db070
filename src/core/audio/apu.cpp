#include "core/audio/apu.hpp"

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
constexpr double kCycleToSampleTime = 1.0 / 4194304.0;         // 2^-22

struct Factors {
  std::int32_t left = 0;
  std::int32_t right = 0;
};

// One channel's mixing state during a render.
struct ChannelMix {
  Apu::StereoAmplitude& last;  // the pair last emitted, level x factors
  Factors factors;             // fixed for the render
  BlipLevelSteps& steps;       // the render's level changes
  std::uint8_t level = 0;      // the level that `last` stands for
};

// At the start of an output frame: the general path, since `last` may still hold a pair made
// with the factors of an earlier render.
void emit_at_frame_start(BlipBuffer& blip, ChannelMix& mix, std::uint8_t amplitude, double t) {
  const Apu::StereoAmplitude now{amplitude * mix.factors.left, amplitude * mix.factors.right};
  mix.level = amplitude;
  if (now == mix.last) return;
  blip.add_delta(t, now.left - mix.last.left, now.right - mix.last.right);
  mix.last = now;
}

// Within the frame the factors are the render's, so a change of level is the whole story.
template <class TimeOf>
void emit_step(ChannelMix& mix, std::uint8_t amplitude, const TimeOf& time_of, std::uint32_t x) {
  if (amplitude == mix.level) return;
  mix.steps.add_step(time_of(x), amplitude - mix.level);
  mix.level = amplitude;
  mix.last = {amplitude * mix.factors.left, amplitude * mix.factors.right};
}

// The steps of one channel within a frame whose cycles reach its timer: the first step falls
// when the timer runs out, the next ones every period; each step may change the amplitude.
template <class Channel, class TimeOf>
void step_channel(Channel& channel, std::uint32_t cycles, ChannelMix& mix, const TimeOf& time_of) {
  const std::uint32_t period = channel.period();
  std::uint32_t x = channel.timer;
  for (;;) {
    channel.step();
    emit_step(mix, channel.amplitude(), time_of, x);
    if (cycles - x < period) break;
    x += period;
  }
  channel.timer = period - (cycles - x);
}

// Clocks one channel through a frame's cycles. Most frames end before the timer runs out.
template <class Channel, class TimeOf>
void clock_channel(Channel& channel, std::uint32_t cycles, ChannelMix& mix, const TimeOf& time_of) {
  if (cycles < channel.timer) {
    channel.timer -= cycles;
  } else {
    step_channel(channel, cycles, mix, time_of);
  }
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
  for (const RegWrite& w : writes.pulse) write_pulse(w);
  for (const WaveWrite& w : writes.wave) write_wave(w);
  for (const RegWrite& w : writes.noise) write_noise(w);
  for (const ApuWrite& w : writes.music) write_music(w);
}

void Apu::write_pulse(const RegWrite& w) {
  if (w.index <= 4) {
    pulse1.write(static_cast<PulseRegister>(w.index), w.value);
  } else if (w.index <= 8) {
    // Pulse 2 has no sweep register: its indices start at duty/length.
    pulse2.write(static_cast<PulseRegister>(w.index - 4), w.value);
  }
}

void Apu::write_wave(const WaveWrite& w) {
  if (w.tag == wave_tag::kPattern) {
    wave.load_pattern(w.payload);
  } else if (w.tag < wave_tag::kPattern) {
    wave.write(static_cast<WaveRegister>(w.tag), w.value());
  }
}

void Apu::write_noise(const RegWrite& w) {
  if (w.index <= 3) noise.write(static_cast<NoiseRegister>(w.index), w.value);
}

void Apu::write_music(const ApuWrite& w) {
  const std::uint8_t tag = w.tag;
  if (tag <= 4) {
    pulse1.write(static_cast<PulseRegister>(tag), w.value());
  } else if (tag <= 8) {
    pulse2.write(static_cast<PulseRegister>(tag - 4), w.value());
  } else if (tag <= 13) {
    wave.write(static_cast<WaveRegister>(tag - apu_tag::kWaveDacEnable), w.value());
  } else if (tag == apu_tag::kWavePattern) {
    wave.load_pattern(w.payload);
  } else if (tag <= apu_tag::kNoiseControl) {
    noise.write(static_cast<NoiseRegister>(tag - apu_tag::kNoiseLength), w.value());
  }
  // Tag 19, the noise-effect marker, is the driver's business; the chip ignores it.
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

  std::array<Factors, 4> factors{};
  for (std::size_t c = 0; c < factors.size(); ++c) {
    const std::int32_t gain = gains[c];
    factors[c].left = ((panning >> (4 + c)) & 1) != 0 ? gain * (left_volume + 1) : 0;
    factors[c].right = ((panning >> c) & 1) != 0 ? gain * (right_volume + 1) : 0;
  }
  std::array<ChannelMix, 4> mix = {
      ChannelMix{last_amplitude[kPulse1], factors[kPulse1], level_steps_[kPulse1]},
      ChannelMix{last_amplitude[kPulse2], factors[kPulse2], level_steps_[kPulse2]},
      ChannelMix{last_amplitude[kWave], factors[kWave], level_steps_[kWave]},
      ChannelMix{last_amplitude[kNoise], factors[kNoise], level_steps_[kNoise]},
  };

  // Cycles per output frame: (remainder + 4194304) / rate, kept as a whole part and a carry.
  const std::uint32_t whole_cycles = kChipClock / rate;
  const std::uint64_t extra = kChipClock % rate;
  const std::int64_t start_remainder = sample_clock_remainder;
  std::int64_t elapsed = 0;
  for (std::size_t n = 0; n < count; ++n) {
    std::uint32_t cycles = whole_cycles;
    std::uint64_t remainder = sample_clock_remainder + extra;
    if (remainder >= rate) {
      remainder -= rate;
      ++cycles;
    }
    sample_clock_remainder = static_cast<std::uint32_t>(remainder);

    // Between sequencer steps nothing but the channels' own steps changes an amplitude, and
    // those are emitted as they happen; so the frame-start check is needed only on the first
    // frame and after a sequencer step.
    bool check_start = n == 0;
    if (sequencer_accumulator + cycles < kFrameSequencerPeriod) {
      sequencer_accumulator += cycles;
    } else {
      clock_frame_sequencer(cycles);
      check_start = true;
    }

    // A cycle offset within this output frame as a time in output samples, exact in i64 up to
    // the conversion to double.
    const std::int64_t frame_base = elapsed * rate - start_remainder;
    const auto time_of = [frame_base, rate](std::uint32_t x) {
      return static_cast<double>(frame_base + std::int64_t{x} * rate) * kCycleToSampleTime;
    };
    if (check_start) {
      const double t0 = time_of(0);
      emit_at_frame_start(blip, mix[kPulse1], pulse1.amplitude(), t0);
      emit_at_frame_start(blip, mix[kPulse2], pulse2.amplitude(), t0);
      emit_at_frame_start(blip, mix[kWave], wave.amplitude(), t0);
      emit_at_frame_start(blip, mix[kNoise], noise.amplitude(), t0);
    }

    if (pulse1.enabled != 0) clock_channel(pulse1, cycles, mix[kPulse1], time_of);
    if (pulse2.enabled != 0) clock_channel(pulse2, cycles, mix[kPulse2], time_of);
    if (wave.enabled != 0 && wave.dac_on != 0) clock_channel(wave, cycles, mix[kWave], time_of);
    if (noise.enabled != 0) clock_channel(noise, cycles, mix[kNoise], time_of);

    elapsed += cycles;
  }
  for (std::size_t c = 0; c < mix.size(); ++c)
    level_steps_[c].fold_into(blip, factors[c].left, factors[c].right);

  const auto k = static_cast<float>(std::pow(0.999958, static_cast<double>(kChipClock) / rate));
  blip.read(count, out, any_dac_on(), kOutputScale, high_pass, k, output_gain);
}

}  // namespace orv2::audio
