/*
 * Opens live audio: it asks the backend for the default output configuration and turns away a
 * format the fill routines cannot write. It then builds a device callback that reads the queue and
 * starts the stream. The queue lives on the heap, so the callback's reference stays valid after
 * the pointer moves into the AudioOutput. The stream is stored last, and the member order destroys
 * it before the queue.
 */
#include "runtime/audio_output/device.hpp"

#include <fmt/format.h>

#include "runtime/audio_output/device_fill.hpp"

namespace orv2::audio_output {

namespace {

// The callback that converts the queue into the device's format. Buffers come from the
// backend aligned for their sample type.
DeviceCallback fill_callback(const DeviceConfig& config, AudioQueue& queue) {
  const std::uint16_t channels = config.channels;
  switch (config.format) {
    case SampleFormat::F32:
      return [&queue, channels](std::span<std::byte> buffer) {
        // The byte count is divided by the sample size, so a 2048-byte buffer is 512 floats; bytes
        // short of a whole sample are not written.
        fill_f32({reinterpret_cast<float*>(buffer.data()), buffer.size() / sizeof(float)}, channels, queue);
      };
    case SampleFormat::I16:
      return [&queue, channels](std::span<std::byte> buffer) {
        fill_i16({reinterpret_cast<std::int16_t*>(buffer.data()), buffer.size() / sizeof(std::int16_t)},
                 channels, queue);
      };
    case SampleFormat::U16:
      return [&queue, channels](std::span<std::byte> buffer) {
        fill_u16({reinterpret_cast<std::uint16_t*>(buffer.data()), buffer.size() / sizeof(std::uint16_t)},
                 channels, queue);
      };
    case SampleFormat::Other:
      break;
  }
  // Other yields an empty callback, but open returns before building one for that format.
  return {};
}

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::open(AudioBackend& backend, std::ostream& out, std::ostream& err) {
  const std::optional<DeviceConfig> config = backend.default_output_config();
  if (!config) return nullptr;
  if (config->format == SampleFormat::Other) {
    err << fmt::format("note: unsupported {} sample format {}\n", backend.host_name(), config->format_name);
    return nullptr;
  }
  auto queue = std::make_unique<AudioQueue>(config->sample_rate);
  DeviceCallback callback = fill_callback(*config, *queue);
  std::unique_ptr<AudioOutput> output(new AudioOutput(std::move(queue), config->sample_rate));
  output->stream_ = backend.start_stream(*config, std::move(callback));
  // A failed start returns null, and the output is destroyed along with its queue.
  if (!output->stream_) return nullptr;
  out << fmt::format("Live audio enabled via {} ({} Hz, {} ch)\n", backend.host_name(), config->sample_rate,
                     config->channels);
  return output;
}

}  // namespace orv2::audio_output
