#pragma once

// The device side of the audio queue: one device buffer filled from the queue in the device's
// sample format and channel count. Mono devices get the mean of left and right; channels beyond
// two get silence. A sample the queue lacks is silence (0.0, 0 or 0x8000).

#include <cstdint>
#include <span>

#include "runtime/audio_output/audio_queue.hpp"

namespace orv2::audio_output {

// `channels` is the device's channel count; 0 is treated as 1.
void fill_f32(std::span<float> buffer, std::uint16_t channels, AudioQueue& queue);
void fill_i16(std::span<std::int16_t> buffer, std::uint16_t channels, AudioQueue& queue);
void fill_u16(std::span<std::uint16_t> buffer, std::uint16_t channels, AudioQueue& queue);

// The sample conversions: clamp to -1..1, then scale; truncated toward zero.
std::int16_t to_i16(float v);
std::uint16_t to_u16(float v);

}  // namespace orv2::audio_output
