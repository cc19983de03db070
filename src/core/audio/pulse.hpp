#pragma once

// A pulse channel of the sound chip: a square wave of four duty patterns with a length counter,
// a volume envelope and (pulse 1 only) a frequency sweep.

#include <array>
#include <cstdint>

namespace orv2::audio {

// The pulse registers, in the order of their indices in the pulse queue.
enum class PulseRegister : std::uint8_t { Sweep, DutyLength, Envelope, FrequencyLow, FrequencyHigh };

// Duty patterns, one bit per duty position 0-7 (bit n = position n high).
inline constexpr std::array<std::uint8_t, 4> kDutyPatterns = {
    0b1000'0000,  // duty 0: _______-
    0b1000'0001,  // duty 1: -______-
    0b1110'0001,  // duty 2: -____---
    0b0111'1110,  // duty 3: _------_
};

constexpr bool duty_high(std::uint8_t duty, std::uint8_t position) {
  return ((kDutyPatterns[duty & 3] >> (position & 7)) & 1) != 0;
}

struct PulseChannel {
  std::uint32_t timer = 0;             // cycles to the next duty step
  std::uint16_t frequency = 0;         // 11-bit frequency value; period 8192 - 4 x frequency cycles
  std::uint16_t shadow_frequency = 0;  // the sweep's working copy, loaded on trigger
  std::uint8_t duty = 0;               // duty pattern 0-3
  std::uint8_t volume = 0;             // current volume 0-15
  std::uint8_t initial_volume = 0;     // volume loaded on trigger, 0-15
  std::uint8_t envelope_period = 0;    // envelope clocks per volume step, 0 stops the envelope
  std::uint8_t envelope_timer = 0;     // envelope clocks left to the next volume step
  std::uint8_t length_counter = 0;     // 0-64; the channel stops when it runs out
  std::uint8_t duty_position = 0;      // 0-7
  std::uint8_t sweep_period = 0;       // sweep clocks per sweep step, 0 stops the sweep
  std::uint8_t sweep_shift = 0;        // 0-7
  std::uint8_t sweep_timer = 0;        // sweep clocks left to the next sweep step
  std::uint8_t enabled = 0;            // 1 while the channel plays
  std::uint8_t envelope_increase = 0;  // 1: the envelope rises, 0: it falls
  std::uint8_t length_enable = 0;      // 1: the length counter runs
  std::uint8_t sweep_negate = 0;       // 1: the sweep lowers the frequency

  void write(PulseRegister reg, std::uint8_t value);

  // Frame-sequencer sweep clock (pulse 1 only).
  void clock_sweep();

  // Cycles between duty steps at the current frequency.
  std::uint32_t period() const { return 8192 - 4 * std::uint32_t{frequency < 2047 ? frequency : 2047u}; }

  // Output level 0-15 at this moment.
  std::uint8_t amplitude() const {
    return (enabled != 0 && volume != 0 && duty_high(duty, duty_position)) ? volume : 0;
  }

  // One duty step.
  void step() { duty_position = (duty_position + 1) & 7; }

 private:
  void trigger();
  // The sweep's next frequency from the shadow frequency (16-bit arithmetic).
  std::uint16_t sweep_target(std::uint16_t from) const;
};

}  // namespace orv2::audio
