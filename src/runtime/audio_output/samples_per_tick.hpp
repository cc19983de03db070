#pragma once

// How many stereo frames the host renders per console frame: rate / 60, with the remainder
// carried from tick to tick so that 60 ticks make exactly `rate` frames. At 44100 and 48000 Hz
// every tick is the same length; at 22050 Hz ticks alternate 367 and 368 frames instead of
// starving the device by 30 frames a second.

#include <cstdint>

namespace orv2::audio_output {

// The rate the host renders at when no device is open: the samples are made and dropped.
inline constexpr std::uint32_t kRateWithoutDevice = 44100;

class SamplesPerTick {
 public:
  // Frames for the next tick at `rate` Hz.
  std::uint32_t next(std::uint32_t rate) {
    const std::uint64_t total = std::uint64_t{rate} + remainder_;
    remainder_ = static_cast<std::uint32_t>(total % kTicksPerSecond);
    return static_cast<std::uint32_t>(total / kTicksPerSecond);
  }

 private:
  static constexpr std::uint32_t kTicksPerSecond = 60;
  std::uint32_t remainder_ = 0;  // rate x ticks not yet turned into a frame, 0-59
};

}  // namespace orv2::audio_output
