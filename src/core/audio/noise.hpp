#pragma once

// The noise channel of the sound chip: the low bit of a linear-feedback shift register (15 or 7
// bits wide) gated by a volume envelope and a length counter.

#include <cstdint>

namespace orv2::audio {

// The noise registers, in the order of their indices in the noise queue.
enum class NoiseRegister : std::uint8_t { Length, Envelope, Polynomial, Control };

struct NoiseChannel {
  std::uint32_t timer = 0;                // cycles to the next shift
  std::uint16_t shift_register = 0x7FFF;  // 15-bit LFSR; output is high while bit 0 is 0
  std::uint8_t volume = 0;                // current volume 0-15
  std::uint8_t initial_volume = 0;        // volume loaded on trigger, 0-15
  std::uint8_t envelope_period = 0;       // envelope clocks per volume step, 0 stops the envelope
  std::uint8_t envelope_timer = 0;        // envelope clocks left to the next volume step
  std::uint8_t length_counter = 0;        // 0-64; the channel stops when it runs out
  std::uint8_t clock_shift = 0;           // 0-15: the period's left shift
  std::uint8_t divisor_code = 0;          // 0-7: divisor 16 x code, or 8 for code 0
  std::uint8_t enabled = 0;               // 1 while the channel plays
  std::uint8_t envelope_increase = 0;     // 1: the envelope rises, 0: it falls
  std::uint8_t length_enable = 0;         // 1: the length counter runs
  std::uint8_t width7 = 0;                // 1: the feedback also goes into bit 6 (short sequence)

  void write(NoiseRegister reg, std::uint8_t value);

  // Cycles between shifts.
  std::uint32_t period() const {
    const std::uint32_t divisor = divisor_code != 0 ? 16u * divisor_code : 8u;
    return divisor << clock_shift;
  }

  // Output level 0-15 at this moment.
  std::uint8_t amplitude() const { return (enabled != 0 && (shift_register & 1) == 0) ? volume : 0; }

  // One shift of the register.
  void step() {
    const auto feedback = static_cast<std::uint16_t>((shift_register ^ (shift_register >> 1)) & 1);
    shift_register = static_cast<std::uint16_t>((shift_register >> 1) | (feedback << 14));
    if (width7 != 0) shift_register = static_cast<std::uint16_t>((shift_register & ~0x40u) | (feedback << 6));
  }

 private:
  void trigger();
};

}  // namespace orv2::audio
