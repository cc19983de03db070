#pragma once

// The sound driver's register writes for one frame, in the byte forms its queues hold, with the
// queue indices and tags that name the registers: the driver, its effects and the music write
// them, the sound-chip model applies them before it synthesises the frame.

#include <array>
#include <cstdint>

namespace orv2::audio::queues {

// Pulse queue indices: pulse 1 at 0-4, pulse 2 at 5-8 (pulse 2 has no sweep register).
namespace pulse_index {
inline constexpr std::uint8_t kPulse1Sweep = 0;
inline constexpr std::uint8_t kPulse1DutyLength = 1;
inline constexpr std::uint8_t kPulse1Envelope = 2;
inline constexpr std::uint8_t kPulse1FrequencyLow = 3;
inline constexpr std::uint8_t kPulse1FrequencyHigh = 4;  // and control
inline constexpr std::uint8_t kPulse2DutyLength = 5;
inline constexpr std::uint8_t kPulse2Envelope = 6;
inline constexpr std::uint8_t kPulse2FrequencyLow = 7;
inline constexpr std::uint8_t kPulse2FrequencyHigh = 8;  // and control
// A pulse 2 index less this is the index of the same register on pulse 1.
inline constexpr std::uint8_t kPulse2Shift = kPulse2DutyLength - kPulse1DutyLength;
}  // namespace pulse_index

// Noise queue indices.
namespace noise_index {
inline constexpr std::uint8_t kLength = 0;
inline constexpr std::uint8_t kEnvelope = 1;
inline constexpr std::uint8_t kPolynomial = 2;
inline constexpr std::uint8_t kControl = 3;
}  // namespace noise_index

// One 2-byte register write of the pulse or the noise queue: byte 0 the register index (above),
// byte 1 the value. Read as a little-endian word it is value << 8 | index (0x8004 writes 0x80 to
// index 4).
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

// One item of the wave queue.
struct WaveWrite : TaggedWrite {};

namespace wave_tag {
inline constexpr std::uint8_t kDacEnable = 0;
inline constexpr std::uint8_t kLength = 1;
inline constexpr std::uint8_t kOutputLevel = 2;
inline constexpr std::uint8_t kFrequencyLow = 3;
inline constexpr std::uint8_t kFrequencyHigh = 4;  // and control
inline constexpr std::uint8_t kPattern = 5;        // the 16-byte wave pattern
}  // namespace wave_tag

// One item of the music queue.
struct ApuWrite : TaggedWrite {};

// Music queue tags, one space for all channels: the pulse queue's indices, then the wave queue's
// tags, then the noise queue's indices, then the driver's own marker.
namespace apu_tag {
inline constexpr std::uint8_t kPulse1Sweep = pulse_index::kPulse1Sweep;
inline constexpr std::uint8_t kPulse1DutyLength = pulse_index::kPulse1DutyLength;
inline constexpr std::uint8_t kPulse1Envelope = pulse_index::kPulse1Envelope;
inline constexpr std::uint8_t kPulse1FrequencyLow = pulse_index::kPulse1FrequencyLow;
inline constexpr std::uint8_t kPulse1FrequencyHigh = pulse_index::kPulse1FrequencyHigh;
inline constexpr std::uint8_t kPulse2DutyLength = pulse_index::kPulse2DutyLength;
inline constexpr std::uint8_t kPulse2Envelope = pulse_index::kPulse2Envelope;
inline constexpr std::uint8_t kPulse2FrequencyLow = pulse_index::kPulse2FrequencyLow;
inline constexpr std::uint8_t kPulse2FrequencyHigh = pulse_index::kPulse2FrequencyHigh;
inline constexpr std::uint8_t kWaveDacEnable = 9;  // the wave tags from here, in their order
inline constexpr std::uint8_t kWaveLength = kWaveDacEnable + wave_tag::kLength;
inline constexpr std::uint8_t kWaveOutputLevel = kWaveDacEnable + wave_tag::kOutputLevel;
inline constexpr std::uint8_t kWaveFrequencyLow = kWaveDacEnable + wave_tag::kFrequencyLow;
inline constexpr std::uint8_t kWaveFrequencyHigh = kWaveDacEnable + wave_tag::kFrequencyHigh;
inline constexpr std::uint8_t kWavePattern = kWaveDacEnable + wave_tag::kPattern;
inline constexpr std::uint8_t kNoiseLength = 15;  // the noise indices from here, in their order
inline constexpr std::uint8_t kNoiseEnvelope = kNoiseLength + noise_index::kEnvelope;
inline constexpr std::uint8_t kNoisePolynomial = kNoiseLength + noise_index::kPolynomial;
inline constexpr std::uint8_t kNoiseControl = kNoiseLength + noise_index::kControl;
// Not a register: the chip model ignores it, the driver starts the music's drum effect.
inline constexpr std::uint8_t kNoiseEffectMarker = 19;
}  // namespace apu_tag

}  // namespace orv2::audio::queues
