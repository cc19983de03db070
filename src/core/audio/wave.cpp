/*
 * Applies CPU register writes to the wave channel and restarts it on a trigger. write sends each
 * register to its field, and a frequency-high write that control_trigger reports as a trigger
 * calls trigger, which rewinds the pattern and reloads the step timer.
 */
#include "core/audio/wave.hpp"

#include <algorithm>

#include "core/audio/registers.hpp"

namespace orv2::audio {

void WaveChannel::write(WaveRegister reg, std::uint8_t v) {
  switch (reg) {
    case WaveRegister::DacEnable:
      dac_on = wave_dac_on(v) ? 1 : 0;
      // Switching the DAC off also stops the channel, and switching it back on does not restart
      // it.
      if (dac_on == 0) enabled = 0;
      break;
    case WaveRegister::Length:
      length_counter = static_cast<std::uint16_t>(256 - v);
      break;
    case WaveRegister::OutputLevel:
      output_level = wave_output_level(v);
      break;
    case WaveRegister::FrequencyLow:
      // Bits 8-10 are kept, so only the low byte of the 11-bit value changes.
      frequency = static_cast<std::uint16_t>((frequency & 0x700) | v);
      break;
    case WaveRegister::FrequencyHigh:
      length_enable = control_length_enable(v) ? 1 : 0;
      frequency = static_cast<std::uint16_t>(control_frequency_high(v) | (frequency & 0xFF));
      if (control_trigger(v)) trigger();
      break;
  }
}

void WaveChannel::load_pattern(std::span<const std::uint8_t, 16> bytes) {
  std::ranges::copy(bytes, pattern.begin());
}

void WaveChannel::trigger() {
  // The current sample stays until the first step, which plays position 1.
  enabled = dac_on;
  position = 0;
  // For frequency 0x734 (1844) this gives 4096 - 3688 = 408 cycles.
  timer = 4096 - 2 * std::uint32_t{frequency};
  if (length_counter == 0) length_counter = 256;
}

}  // namespace orv2::audio
