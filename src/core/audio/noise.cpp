/*
 * Decodes the four noise register writes into NoiseChannel fields and performs the trigger. The
 * register helpers come from registers.hpp, and the envelope helpers come from channel_units.hpp.
 */
#include "core/audio/noise.hpp"

#include "core/audio/channel_units.hpp"
#include "core/audio/registers.hpp"

namespace orv2::audio {

void NoiseChannel::write(NoiseRegister reg, std::uint8_t v) {
  switch (reg) {
    case NoiseRegister::Length:
      // The counter counts the frames left, 64 minus the load; a load of 0x3F leaves 1.
      length_counter = static_cast<std::uint8_t>(64 - length_load(v));
      break;
    case NoiseRegister::Envelope:
      write_envelope(*this, v);
      break;
    case NoiseRegister::Polynomial:
      // The polynomial register only stores the shift, width and divisor; period() uses them at
      // the next trigger or reload.
      clock_shift = noise_clock_shift(v);
      width7 = noise_width7(v) ? 1 : 0;
      divisor_code = noise_divisor_code(v);
      break;
    case NoiseRegister::Control:
      length_enable = control_length_enable(v) ? 1 : 0;
      if (control_trigger(v)) trigger();
      break;
  }
}

void NoiseChannel::trigger() {
  // The envelope trigger decides whether the channel is enabled; a trigger does not enable a
  // channel whose DAC is off.
  trigger_envelope(*this);
  // Sets all 15 register bits, so each trigger restarts the same sequence.
  shift_register = 0x7FFF;
  // Loads the timer from the current polynomial, so that register must be written before the
  // trigger.
  timer = period();
  // An expired counter reloads to the full 64; a counter that has not run out keeps its value.
  if (length_counter == 0) length_counter = 64;
}

}  // namespace orv2::audio
