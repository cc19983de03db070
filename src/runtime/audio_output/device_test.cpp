/*
 * Tests AudioOutput::open against a fake backend. It checks which configurations open, what goes
 * to out and err, and that the output reports the device rate and sizes its queue from it. It also
 * checks that the callback handed to the backend writes the device's format and stops with the
 * output. The fake counts live streams through a reference, so a destroyed stream shows up in the
 * count.
 */
#include "runtime/audio_output/device.hpp"

#include <sstream>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::audio_output {
namespace {

// A backend that plays nothing: it records the stream it was asked for and lets the test run
// the device callback by hand.
class FakeBackend final : public AudioBackend {
 public:
  std::optional<DeviceConfig> config;
  bool stream_fails = false;
  // Holds the callback from the last start, which the test runs by hand in place of the device.
  DeviceCallback callback;
  int streams_alive = 0;

  class Stream final : public AudioStream {
   public:
    // alive_ refers to the backend's counter, so the backend must outlive each stream it hands
    // out.
    explicit Stream(int& alive) : alive_(alive) { ++alive_; }
    ~Stream() override { --alive_; }

   private:
    int& alive_;
  };

  std::string host_name() const override { return "FakeHost"; }
  std::optional<DeviceConfig> default_output_config() override { return config; }
  std::unique_ptr<AudioStream> start_stream(const DeviceConfig&, DeviceCallback cb) override {
    if (stream_fails) return nullptr;
    callback = std::move(cb);
    return std::make_unique<Stream>(streams_alive);
  }
};

DeviceConfig config(std::uint32_t rate, std::uint16_t channels, SampleFormat format, std::string name) {
  return {rate, channels, format, std::move(name)};
}

TEST(AudioOutput, OpenReportsTheDeviceOrStaysSilent) {
  struct Case {
    const char* name;
    std::optional<DeviceConfig> config;
    bool stream_fails;
    bool opens;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {"f32 device", config(48000, 2, SampleFormat::F32, "f32"), false, true,
       "Live audio enabled via FakeHost (48000 Hz, 2 ch)\n", ""},
      {"u16 mono device", config(22050, 1, SampleFormat::U16, "u16"), false, true,
       "Live audio enabled via FakeHost (22050 Hz, 1 ch)\n", ""},
      {"unsupported format", config(44100, 2, SampleFormat::Other, "i32"), false, false, "",
       "note: unsupported FakeHost sample format i32\n"},
      {"no default device", std::nullopt, false, false, "", ""},
      {"stream cannot start", config(44100, 2, SampleFormat::I16, "i16"), true, false, "", ""},
  };
  for (const Case& c : cases) {
    FakeBackend backend;
    backend.config = c.config;
    backend.stream_fails = c.stream_fails;
    std::ostringstream out;
    std::ostringstream err;
    const auto output = AudioOutput::open(backend, out, err);
    // Failing cases print nothing to out, and only the unsupported format writes to err.
    EXPECT_EQ(output != nullptr, c.opens) << c.name;
    EXPECT_EQ(out.str(), c.out) << c.name;
    EXPECT_EQ(err.str(), c.err) << c.name;
    if (output) {
      EXPECT_EQ(output->sample_rate(), c.config->sample_rate) << c.name;
      // The queue's capacity follows the device's rate, so a 22050 Hz device and a 48000 Hz device
      // differ.
      EXPECT_EQ(output->queue().capacity(), AudioQueue::capacity_for(c.config->sample_rate)) << c.name;
    }
  }
}

TEST(AudioOutput, CallbackFillsInTheDeviceFormat) {
  FakeBackend backend;
  backend.config = config(48000, 2, SampleFormat::I16, "i16");
  std::ostringstream out;
  std::ostringstream err;
  auto output = AudioOutput::open(backend, out, err);
  ASSERT_NE(output, nullptr);
  output->push(std::vector<float>{1.0f, -1.0f, 0.0f});
  std::vector<std::int16_t> device(4, 7);
  backend.callback(std::as_writable_bytes(std::span(device)));
  // Three samples fill two stereo frames. 1 and -1 go through tanh(2.2 x) to ±31972, the lone 0
  // converts to 0, and the missing right sample is silence, also 0.
  EXPECT_EQ(device, (std::vector<std::int16_t>{31972, -31972, 0, 0}));

  EXPECT_EQ(backend.streams_alive, 1);
  output.reset();
  // Resetting the output destroys its stream before its queue, so the count falls to zero.
  EXPECT_EQ(backend.streams_alive, 0) << "dropping the output closes its stream";
}

}  // namespace
}  // namespace orv2::audio_output
