#pragma once

// The sound-chip model: two pulse channels, the wave channel, the noise channel, the frame
// sequencer and the stereo mixer, run at the chip's clock of 4194304 cycles per second. Rendering
// is event-driven: the channels' timers jump from step to step, and every amplitude change goes
// into the band-limited buffer as a step at its exact time.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/audio/blip.hpp"
#include "core/audio/noise.hpp"
#include "core/audio/pulse.hpp"
#include "core/audio/queues/sound_writes.hpp"
#include "core/audio/wave.hpp"

namespace orv2::audio {

inline constexpr std::uint32_t kChipClock = 4194304;          // cycles per second
inline constexpr std::uint32_t kFrameSequencerPeriod = 8192;  // cycles per sequencer step (512 Hz)
inline constexpr std::uint16_t kUnityGain = 0x0100;           // 8.8 fixed point 1.0

// One frame's writes as the sound driver leaves them, applied in this order.
struct FrameWrites {
  std::uint8_t master_volume = 0x77;  // left volume in bits 4-6, right volume in bits 0-2
  std::span<const queues::RegWrite> pulse{};  // indices 0-4 pulse 1, 5-8 pulse 2
  std::span<const queues::WaveWrite> wave{};  // wave queue tags
  std::span<const queues::RegWrite> noise{};  // indices 0-3 noise
  std::span<const queues::ApuWrite> music{};  // music queue tags
};

// The host's channel gain for a volume setting: 0x0100 from 1.0 up, else round(volume x 256).
std::uint16_t channel_gain(float volume);

class Apu {
 public:
  // A (left, right) amplitude as the mixer emitted it.
  struct StereoAmplitude {
    std::int32_t left = 0;
    std::int32_t right = 0;
    bool operator==(const StereoAmplitude&) const = default;
  };
  enum Channel : std::uint8_t { kPulse1, kPulse2, kWave, kNoise };

  BlipBuffer blip;      // band-limited differences to be read
  PulseChannel pulse1;  // with the frequency sweep
  PulseChannel pulse2;  // sweep fields stay 0
  WaveChannel wave;
  std::array<StereoAmplitude, 4> last_amplitude{};  // last emitted pair, by Channel
  std::array<std::uint16_t, 4> gains{kUnityGain, kUnityGain, kUnityGain, kUnityGain};  // 8.8, by Channel
  NoiseChannel noise;
  std::uint32_t sample_clock_remainder = 0;  // cycles x rate not yet turned into a sample
  std::uint32_t sequencer_accumulator = 0;   // cycles toward the next sequencer step
  StereoF32 high_pass;                       // DC-blocking filter states
  float output_gain = 1.5f;
  std::uint8_t panning = 0xFF;      // bit 4+c left, bit c right; no write changes it
  std::uint8_t left_volume = 7;     // 0-7
  std::uint8_t right_volume = 7;    // 0-7
  std::uint8_t sequencer_step = 0;  // 0-7, the step last run

  // The power-on state.
  Apu() = default;

  // Master volume, then the pulse, wave, noise and music queues, each in order of writing.
  void apply_frame_writes(const FrameWrites& writes);

  void write_pulse(const queues::RegWrite& write);
  void write_wave(const queues::WaveWrite& write);
  void write_noise(const queues::RegWrite& write);
  void write_music(const queues::ApuWrite& write);

  // Runs the frame sequencer for `cycles`: every 8192 cycles the next step clocks lengths (even
  // steps), pulse 1's sweep (steps 2 and 6) and the envelopes (step 7).
  void clock_frame_sequencer(std::uint32_t cycles);

  // Appends `count` interleaved (left, right) samples at `rate` Hz (0 counts as 1) to `out`.
  void render(std::uint32_t rate, std::size_t count, std::vector<float>& out);

  // True while any channel's DAC is on; with all of them off the output is exact silence.
  bool any_dac_on() const;

 private:
  // Scratch of `render`, empty between renders: the level changes of the frame, one sum per
  // channel, or one for all channels that share their stereo factors.
  std::array<BlipLevelSteps, 4> level_steps_{};
};

}  // namespace orv2::audio
