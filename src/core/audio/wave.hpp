#pragma once

// The wave channel of the sound chip: a 32-sample 4-bit pattern played in a loop at one of four
// output levels, with a DAC switch and a length counter.

#include <array>
#include <cstdint>
#include <span>

namespace orv2::audio {

// The wave registers, in the order of the wave queue's register tags.
enum class WaveRegister : std::uint8_t { DacEnable, Length, OutputLevel, FrequencyLow, FrequencyHigh };

struct WaveChannel {
  std::array<std::uint8_t, 16> pattern{};  // 32 samples of 4 bits, high nibble first
  std::uint32_t timer = 0;                 // cycles to the next pattern step
  std::uint16_t length_counter = 0;        // 0-256; the channel stops when it runs out
  std::uint16_t frequency = 0;             // 11-bit frequency value; period 4096 - 2 x frequency cycles
  std::uint8_t output_level = 0;           // 0 mute, 1 full, 2 half, 3 quarter
  std::uint8_t position = 0;               // pattern position 0-31
  std::uint8_t current_sample = 0;         // the sample last loaded, 0-15
  std::uint8_t enabled = 0;                // 1 while the channel plays
  std::uint8_t dac_on = 0;                 // 1 while the DAC is on
  std::uint8_t length_enable = 0;          // 1: the length counter runs

  void write(WaveRegister reg, std::uint8_t value);
  void load_pattern(std::span<const std::uint8_t, 16> bytes);

  // Cycles between pattern steps at the current frequency.
  std::uint32_t period() const { return 4096 - 2 * std::uint32_t{frequency < 2047 ? frequency : 2047u}; }

  // Output level 0-15 at this moment.
  std::uint8_t amplitude() const {
    if (enabled == 0 || dac_on == 0 || output_level == 0) return 0;
    return static_cast<std::uint8_t>(current_sample >> (output_level - 1));
  }

  // One pattern step: the next position's sample becomes current.
  void step() {
    position = (position + 1) & 31;
    const std::uint8_t byte = pattern[position >> 1];
    current_sample = (position & 1) != 0 ? (byte & 0x0F) : (byte >> 4);
  }

 private:
  void trigger();
};

}  // namespace orv2::audio
