#pragma once

// Live audio on the computer's default output device. The platform's audio library sits behind
// `AudioBackend`, so this file and the runtime build without it; the desktop hands `open` the
// real backend and the output streams.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "runtime/audio_output/audio_queue.hpp"

namespace orv2::audio_output {

enum class SampleFormat : std::uint8_t { F32, I16, U16, Other };

// A device's output configuration.
struct DeviceConfig {
  std::uint32_t sample_rate = 0;  // Hz
  std::uint16_t channels = 0;     // interleaved channels per frame
  SampleFormat format = SampleFormat::Other;
  std::string format_name;  // the backend's name for the format, for messages
};

// Fills one device buffer, on the device's thread.
using DeviceCallback = std::function<void(std::span<std::byte> buffer)>;

// An open, playing output stream. Destroying it stops playback; no callback runs after the
// destructor returns.
class AudioStream {
 public:
  virtual ~AudioStream() = default;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // The name of the platform's audio host, as messages show it.
  virtual std::string host_name() const = 0;
  // The default output device's default configuration; none without either.
  virtual std::optional<DeviceConfig> default_output_config() = 0;
  // A started stream on the default device that runs `callback` for every buffer; none when it
  // cannot be built or started.
  virtual std::unique_ptr<AudioStream> start_stream(const DeviceConfig& config, DeviceCallback callback) = 0;
};

class AudioOutput {
 public:
  // Opens the default output device. Prints "Live audio enabled via ..." on `out` on success
  // and a note on `err` for a sample format it cannot fill; every other failure gives none
  // silently, and the game runs without sound.
  static std::unique_ptr<AudioOutput> open(AudioBackend& backend, std::ostream& out, std::ostream& err);

  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;
  ~AudioOutput() = default;

  // Appends one tick of interleaved stereo samples, already scaled by the master volume.
  void push(std::span<const float> samples) { queue_->push(samples); }
  // The device's rate in Hz: the host renders at this rate.
  std::uint32_t sample_rate() const { return sample_rate_; }
  const AudioQueue& queue() const { return *queue_; }

 private:
  AudioOutput(std::unique_ptr<AudioQueue> queue, std::uint32_t sample_rate)
      : queue_(std::move(queue)), sample_rate_(sample_rate) {}

  // The queue is declared before the stream so that the stream, and with it the callbacks that
  // read the queue, goes first.
  std::unique_ptr<AudioQueue> queue_;
  std::unique_ptr<AudioStream> stream_;
  std::uint32_t sample_rate_ = 0;
};

}  // namespace orv2::audio_output
