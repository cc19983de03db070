#pragma once

// Bit fields of the sound registers, by role. The channels decode every written value through
// these accessors.

#include <cstdint>

namespace orv2::audio {

// Pulse 1 sweep: bits 4-6 period (frame-sequencer sweep clocks), bit 3 negate, bits 0-2 shift.
constexpr std::uint8_t sweep_period(std::uint8_t v) {
  return (v >> 4) & 7;
}
constexpr bool sweep_negate(std::uint8_t v) {
  return (v & 0x08) != 0;
}
constexpr std::uint8_t sweep_shift(std::uint8_t v) {
  return v & 7;
}

// Pulse duty/length: bits 6-7 duty, bits 0-5 length load (the counter starts at 64 - load).
constexpr std::uint8_t duty_of(std::uint8_t v) {
  return v >> 6;
}
constexpr std::uint8_t length_load(std::uint8_t v) {
  return v & 0x3F;
}

// Envelope (pulse and noise): bits 4-7 initial volume, bit 3 increase, bits 0-2 period. A zero
// initial volume with the increase bit clear turns the channel's DAC off.
constexpr std::uint8_t envelope_initial_volume(std::uint8_t v) {
  return v >> 4;
}
constexpr bool envelope_increase(std::uint8_t v) {
  return (v & 0x08) != 0;
}
constexpr std::uint8_t envelope_period(std::uint8_t v) {
  return v & 7;
}
constexpr bool envelope_dac_on(std::uint8_t v) {
  return (v & 0xF8) != 0;
}

// Frequency high and control (pulse, wave; noise control uses bits 6 and 7 only): bit 7 trigger,
// bit 6 length enable, bits 0-2 frequency bits 8-10.
constexpr bool control_trigger(std::uint8_t v) {
  return (v & 0x80) != 0;
}
constexpr bool control_length_enable(std::uint8_t v) {
  return (v & 0x40) != 0;
}
constexpr std::uint16_t control_frequency_high(std::uint8_t v) {
  return static_cast<std::uint16_t>((v & 7) << 8);
}

// Wave DAC enable: bit 7. Wave output level: bits 5-6 (0 mute, 1 full, 2 half, 3 quarter).
constexpr bool wave_dac_on(std::uint8_t v) {
  return (v & 0x80) != 0;
}
constexpr std::uint8_t wave_output_level(std::uint8_t v) {
  return (v >> 5) & 3;
}

// Noise polynomial: bits 4-7 clock shift, bit 3 7-bit width, bits 0-2 divisor code.
constexpr std::uint8_t noise_clock_shift(std::uint8_t v) {
  return v >> 4;
}
constexpr bool noise_width7(std::uint8_t v) {
  return (v & 0x08) != 0;
}
constexpr std::uint8_t noise_divisor_code(std::uint8_t v) {
  return v & 7;
}

// Master volume: bits 4-6 left volume, bits 0-2 right volume (0-7).
constexpr std::uint8_t master_left_volume(std::uint8_t v) {
  return (v >> 4) & 7;
}
constexpr std::uint8_t master_right_volume(std::uint8_t v) {
  return v & 7;
}

}  // namespace orv2::audio
