/*
 * Converts the queue's float stereo pairs into a device buffer of float, signed 16-bit or unsigned
 * 16-bit samples. Each format struct supplies its sample type, its silence value and a conversion.
 * The one fill template walks the buffer frame by frame under a single queue reader. It places
 * left and right, averages them for mono and writes silence in every other slot.
 */
#include "runtime/audio_output/device_fill.hpp"

#include <algorithm>

namespace orv2::audio_output {

namespace {

constexpr std::uint16_t kU16Silence = 0x8000;

struct F32Format {
  using Sample = float;
  static constexpr float kSilence = 0.0f;
  static float convert(float v) { return v; }
};
struct I16Format {
  using Sample = std::int16_t;
  static constexpr std::int16_t kSilence = 0;
  static std::int16_t convert(float v) { return to_i16(v); }
};
struct U16Format {
  using Sample = std::uint16_t;
  static constexpr std::uint16_t kSilence = kU16Silence;
  static std::uint16_t convert(float v) { return to_u16(v); }
};

// A value for the device: a sample the queue lacked entirely is the format's silence.
template <class Format>
typename Format::Sample device_value(float v, bool present) {
  return present ? Format::convert(v) : Format::kSilence;
}

template <class Format>
void fill(std::span<typename Format::Sample> buffer, std::uint16_t channels, AudioQueue& queue) {
  // A channel count of 0 is taken as 1, so the frame division never divides by zero.
  const std::size_t ch = std::max<std::size_t>(channels, 1);
  const std::size_t frames = buffer.size() / ch;
  // The lock is held for the whole buffer.
  AudioQueue::Reader reader(queue);
  for (std::size_t f = 0; f < frames; ++f) {
    auto* frame = buffer.data() + f * ch;
    const PoppedPair pair = reader.pop_pair();
    if (ch == 1) {
      // Mono gets the mean: left 0.5 and right 0.25 give 0.375. It counts as present as soon as
      // any sample was taken.
      frame[0] = device_value<Format>((pair.left + pair.right) * 0.5f, pair.taken > 0);
      continue;
    }
    frame[0] = device_value<Format>(pair.left, pair.taken > 0);
    // The right slot needs a second taken value; with only one, right is the format's silence.
    frame[1] = device_value<Format>(pair.right, pair.taken > 1);
    std::fill(frame + 2, frame + ch, Format::kSilence);
  }
  // A partial frame at the end of an odd-sized buffer is silence.
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(frames * ch), buffer.end(), Format::kSilence);
}

}  // namespace

std::int16_t to_i16(float v) {
  // The outer clamp to the int16 range keeps the cast defined. For example, 0.5 scales to 16383.5
  // and truncates to 16383, and -1 gives -32767, not -32768.
  const float scaled = std::clamp(std::clamp(v, -1.0f, 1.0f) * 32767.0f, -32768.0f, 32767.0f);
  return static_cast<std::int16_t>(scaled);
}

std::uint16_t to_u16(float v) {
  // Maps -1..1 onto 0..65535: 0 gives 32767.5, which truncates to 32767, one below kU16Silence.
  const float scaled = std::clamp((std::clamp(v, -1.0f, 1.0f) * 0.5f + 0.5f) * 65535.0f, 0.0f, 65535.0f);
  return static_cast<std::uint16_t>(scaled);
}

void fill_f32(std::span<float> buffer, std::uint16_t channels, AudioQueue& queue) {
  fill<F32Format>(buffer, channels, queue);
}

void fill_i16(std::span<std::int16_t> buffer, std::uint16_t channels, AudioQueue& queue) {
  fill<I16Format>(buffer, channels, queue);
}

void fill_u16(std::span<std::uint16_t> buffer, std::uint16_t channels, AudioQueue& queue) {
  fill<U16Format>(buffer, channels, queue);
}

}  // namespace orv2::audio_output
