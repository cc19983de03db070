/*
 * Decodes the five pulse register writes, performs the trigger and runs the sweep. trigger() and
 * clock_sweep() both use sweep_target() on shadow_frequency and disable the channel when a result
 * passes the 11-bit maximum.
 */
#include "core/audio/pulse.hpp"

#include "core/audio/channel_units.hpp"
#include "core/audio/registers.hpp"

namespace orv2::audio {

namespace {
// The largest 11-bit frequency value.
constexpr std::uint16_t kMaxFrequency = 2047;
}  // namespace

void PulseChannel::write(PulseRegister reg, std::uint8_t v) {
  switch (reg) {
    case PulseRegister::Sweep:
      sweep_period = audio::sweep_period(v);
      sweep_negate = audio::sweep_negate(v) ? 1 : 0;
      sweep_shift = audio::sweep_shift(v);
      break;
    case PulseRegister::DutyLength:
      duty = duty_of(v);
      length_counter = static_cast<std::uint8_t>(64 - length_load(v));
      break;
    case PulseRegister::Envelope:
      write_envelope(*this, v);
      break;
    case PulseRegister::FrequencyLow:
      // Keeps the top three bits of the frequency and replaces the low eight.
      frequency = static_cast<std::uint16_t>((frequency & 0x700) | v);
      break;
    case PulseRegister::FrequencyHigh:
      length_enable = control_length_enable(v) ? 1 : 0;
      // Replaces the top three bits and keeps the low byte, so the frequency is whole before any
      // trigger.
      frequency = static_cast<std::uint16_t>(control_frequency_high(v) | (frequency & 0xFF));
      if (control_trigger(v)) trigger();
      break;
  }
}

std::uint16_t PulseChannel::sweep_target(std::uint16_t from) const {
  // For example, 0x700 with shift 1 gives a change of 0x380; added, the target 0xA80 passes 2047.
  const auto change = static_cast<std::uint16_t>(from >> sweep_shift);
  return static_cast<std::uint16_t>(sweep_negate != 0 ? from - change : from + change);
}

void PulseChannel::trigger() {
  trigger_envelope(*this);
  // Frequency 0x6D6 (1750) gives 8192 - 7000 = 1192 cycles.
  timer = 8192 - 4 * std::uint32_t{frequency};
  if (length_counter == 0) length_counter = 64;
  shadow_frequency = frequency;
  // A sweep period of 0 reloads the timer as 8.
  sweep_timer = sweep_period != 0 ? sweep_period : 8;
  // The trigger already checks the first sweep step for overflow.
  if (sweep_shift != 0 && sweep_target(shadow_frequency) > kMaxFrequency) enabled = 0;
}

void PulseChannel::clock_sweep() {
  // Period 0 leaves the sweep timer and the frequency untouched.
  if (sweep_period == 0) return;
  if (sweep_timer != 0) --sweep_timer;
  // A step happens only when the timer reaches 0; with period 2, the first clock just counts down.
  if (sweep_timer != 0) return;
  sweep_timer = sweep_period;
  // With shift 0, the timer reloads but the frequency never changes.
  if (sweep_shift == 0) return;
  const std::uint16_t next = sweep_target(shadow_frequency);
  // An overflowing step disables the channel and leaves both frequencies as they were.
  if (next > kMaxFrequency) {
    enabled = 0;
    return;
  }
  shadow_frequency = next;
  frequency = next;
  // A second computation looks one step ahead; its overflow stops the channel but changes
  // nothing else.
  if (sweep_target(next) > kMaxFrequency) enabled = 0;
}

}  // namespace orv2::audio
