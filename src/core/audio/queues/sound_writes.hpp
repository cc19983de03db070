#pragma once

// The sound driver's register writes for one frame, in the byte forms its queues hold. The
// sound-chip model applies them before it synthesises the frame.

#include <array>
#include <cstdint>

namespace orv2::audio::queues {

// One 2-byte register write: byte 0 the register index, byte 1 the value. Read as a
// little-endian word it is value << 8 | index (0x8004 writes 0x80 to index 4).
//   pulse queue: 0-4 pulse 1 sweep, duty/length, envelope, frequency low, frequency high+control;
//                5-8 pulse 2 duty/length, envelope, frequency low, frequency high+control
//   noise queue: 0-3 noise length, envelope, polynomial, control
struct RegWrite {
  std::uint8_t index;  // +0
  std::uint8_t value;  // +1

  static constexpr RegWrite from_word(std::uint16_t word) {
    return {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
  }
  constexpr std::uint16_t word() const { return static_cast<std::uint16_t>(value << 8 | index); }
  bool operator==(const RegWrite&) const = default;
};

// One 17-byte item of the wave queue or the music queue: a tag, then the payload. A register
// tag carries its value in payload[0] (the other bytes are don't-care); a pattern tag carries
// the 16-byte wave pattern.
struct TaggedWrite {
  std::uint8_t tag = 0;                    // +0
  std::array<std::uint8_t, 16> payload{};  // +1..+16

  constexpr std::uint8_t value() const { return payload[0]; }
  bool operator==(const TaggedWrite&) const = default;
};

// Wave queue tags: 0 DAC enable, 1 length, 2 output level, 3 frequency low,
// 4 frequency high and control, 5 the 16-byte wave pattern.
struct WaveWrite : TaggedWrite {};

namespace wave_tag {
inline constexpr std::uint8_t kDacEnable = 0;
inline constexpr std::uint8_t kLength = 1;
inline constexpr std::uint8_t kOutputLevel = 2;
inline constexpr std::uint8_t kFrequencyLow = 3;
inline constexpr std::uint8_t kFrequencyHigh = 4;
inline constexpr std::uint8_t kPattern = 5;
}  // namespace wave_tag

// Music queue tags, one space for all channels:
//   0-4 pulse 1 sweep, duty/length, envelope, frequency low, frequency high+control
//   5-8 pulse 2 duty/length, envelope, frequency low, frequency high+control
//   9-13 wave DAC enable, length, output level, frequency low, frequency high+control
//   14 wave pattern (16 bytes)
//   15-18 noise length, envelope, polynomial, control
//   19 noise-effect marker: not a register; the chip model ignores it, the driver reacts to it
struct ApuWrite : TaggedWrite {};

namespace apu_tag {
inline constexpr std::uint8_t kPulse1Sweep = 0;
inline constexpr std::uint8_t kPulse2DutyLength = 5;
inline constexpr std::uint8_t kWaveDacEnable = 9;
inline constexpr std::uint8_t kWavePattern = 14;
inline constexpr std::uint8_t kNoiseLength = 15;
inline constexpr std::uint8_t kNoiseControl = 18;
inline constexpr std::uint8_t kNoiseEffectMarker = 19;
}  // namespace apu_tag

}  // namespace orv2::audio::queues
