#include "runtime/audio_output/device_sdl.hpp"

#include <string>

#include <SDL.h>

namespace orv2::audio_output {

namespace {

// Device buffer in frames when SDL does not report one: about 10 ms, well inside the queue's
// two console frames, so a device pull never empties a queue the game keeps up with.
constexpr Uint16 kFramesPerBuffer = 512;

// The sample formats SDL may report, with the names the unsupported-format note shows.
struct FormatRow {
  SDL_AudioFormat sdl;  // SDL's format code
  SampleFormat format;  // how the fill routines take it, Other when they cannot
  const char* name;     // name in messages
};
constexpr FormatRow kFormats[] = {
    {AUDIO_F32SYS, SampleFormat::F32, "f32"},
    {AUDIO_S16SYS, SampleFormat::I16, "i16"},
    {AUDIO_U16SYS, SampleFormat::U16, "u16"},
    {AUDIO_U8, SampleFormat::Other, "u8"},
    {AUDIO_S8, SampleFormat::Other, "i8"},
    {AUDIO_S32SYS, SampleFormat::Other, "i32"},
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    {AUDIO_F32MSB, SampleFormat::Other, "f32 big-endian"},
    {AUDIO_S16MSB, SampleFormat::Other, "i16 big-endian"},
    {AUDIO_U16MSB, SampleFormat::Other, "u16 big-endian"},
    {AUDIO_S32MSB, SampleFormat::Other, "i32 big-endian"},
#else
    {AUDIO_F32LSB, SampleFormat::Other, "f32 little-endian"},
    {AUDIO_S16LSB, SampleFormat::Other, "i16 little-endian"},
    {AUDIO_U16LSB, SampleFormat::Other, "u16 little-endian"},
    {AUDIO_S32LSB, SampleFormat::Other, "i32 little-endian"},
#endif
};

DeviceConfig config_of(const SDL_AudioSpec& spec) {
  DeviceConfig config;
  config.sample_rate = spec.freq > 0 ? static_cast<std::uint32_t>(spec.freq) : 0;
  config.channels = spec.channels;
  config.format = SampleFormat::Other;
  config.format_name = "format " + std::to_string(spec.format);
  for (const FormatRow& row : kFormats) {
    if (row.sdl == spec.format) {
      config.format = row.format;
      config.format_name = row.name;
    }
  }
  return config;
}

SDL_AudioFormat sdl_format_of(SampleFormat format) {
  switch (format) {
    case SampleFormat::F32:
      return AUDIO_F32SYS;
    case SampleFormat::I16:
      return AUDIO_S16SYS;
    case SampleFormat::U16:
      return AUDIO_U16SYS;
    case SampleFormat::Other:
      break;
  }
  return AUDIO_F32SYS;
}

// Keeps the audio subsystem initialised while it lives (SDL counts the initialisations).
class AudioSubsystem {
 public:
  AudioSubsystem() : ok_(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}
  ~AudioSubsystem() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  AudioSubsystem(const AudioSubsystem&) = delete;
  AudioSubsystem& operator=(const AudioSubsystem&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

class SdlStream final : public AudioStream {
 public:
  explicit SdlStream(DeviceCallback callback) : callback_(std::move(callback)) {}
  ~SdlStream() override {
    // Closing waits for a running callback to finish; none runs afterwards.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
  }

  bool start(const DeviceConfig& config) {
    if (!subsystem_.ok()) return false;
    SDL_AudioSpec desired{};
    desired.freq = static_cast<int>(config.sample_rate);
    desired.format = sdl_format_of(config.format);
    desired.channels = static_cast<Uint8>(config.channels);
    desired.samples = kFramesPerBuffer;
    desired.callback = &SdlStream::run;
    desired.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to the device if it must, and the buffers keep the
    // format the callback was chosen for.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

 private:
  static void SDLCALL run(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<SdlStream*>(userdata);
    self->callback_({reinterpret_cast<std::byte*>(stream), static_cast<std::size_t>(len > 0 ? len : 0)});
  }

  AudioSubsystem subsystem_;
  DeviceCallback callback_;
  SDL_AudioDeviceID device_ = 0;
};

class SdlBackend final : public AudioBackend {
 public:
  std::string host_name() const override {
    const char* name = SDL_GetCurrentAudioDriver();
    return name != nullptr ? name : "SDL";
  }

  std::optional<DeviceConfig> default_output_config() override {
    if (!subsystem_.ok()) return std::nullopt;
    SDL_AudioSpec spec{};
    char* name = nullptr;
    if (SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0) {
      SDL_free(name);
      if (spec.freq <= 0 || spec.channels == 0) return std::nullopt;
      return config_of(spec);
    }
    // Drivers that cannot name their default device still open it: ask for the common
    // configuration and let SDL convert.
    if (SDL_GetNumAudioDevices(0) == 0) return std::nullopt;
    spec.freq = 48000;
    spec.format = AUDIO_F32SYS;
    spec.channels = 2;
    return config_of(spec);
  }

  std::unique_ptr<AudioStream> start_stream(const DeviceConfig& config, DeviceCallback callback) override {
    auto stream = std::make_unique<SdlStream>(std::move(callback));
    if (!stream->start(config)) return nullptr;
    return stream;
  }

 private:
  AudioSubsystem subsystem_;
};

}  // namespace

std::unique_ptr<AudioBackend> make_sdl_audio_backend() {
  return std::make_unique<SdlBackend>();
}

}  // namespace orv2::audio_output
