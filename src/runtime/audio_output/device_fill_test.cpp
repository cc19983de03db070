/*
 * Tests the sample conversions and the buffer fill: clamping and truncation of single values, the
 * queue's tanh shaping as seen at the device, mono, surround and partial-frame layouts, and
 * silence from an empty queue in each format. The hold helper pre-distorts values with atanh so
 * that the queue gives them back as written.
 */
#include "runtime/audio_output/device_fill.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::audio_output {
namespace {

// Fills the queue so that it holds the given values: the push's tanh(2.2 x) is undone first.
void hold(AudioQueue& queue, const std::vector<float>& values) {
  std::vector<float> raw;
  // atanh(v) / 2.2 is the input whose tanh(2.2 x) is v; for example, 0.5 becomes about 0.2497.
  for (const float v : values) raw.push_back(std::atanh(v) / 2.2f);
  queue.push(raw);
}

TEST(DeviceFill, ConversionsClampAndTruncate) {
  struct Case {
    float in;
    std::int16_t i16;
    std::uint16_t u16;
  };
  const Case cases[] = {
      {0.0f, 0, 32767},   {1.0f, 32767, 65535}, {-1.0f, -32767, 0},     {2.0f, 32767, 65535},
      {-3.0f, -32767, 0}, {0.5f, 16383, 49151}, {-0.5f, -16383, 16383}, {std::tanh(2.2f), 31972, 64740},
      {1e-5f, 0, 32767},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_i16(c.in), c.i16) << c.in;
    EXPECT_EQ(to_u16(c.in), c.u16) << c.in;
  }
}

TEST(DeviceFill, FullScaleSampleThroughTanhGivesI16_31972) {
  AudioQueue queue(48000);
  queue.push(std::vector<float>{1.0f, -1.0f});
  std::vector<std::int16_t> buffer(2);
  fill_i16(buffer, 2, queue);
  // The push shapes 1.0 into tanh(2.2), about 0.97574. Scaled by 32767 that is about 31972.2,
  // which truncates to 31972.
  EXPECT_EQ(buffer, (std::vector<std::int16_t>{31972, -31972}));
}

TEST(DeviceFill, ChannelLayouts) {
  const std::vector<float> held = {0.5f, 0.25f, -0.5f, 0.0f};
  {
    AudioQueue queue(48000);
    hold(queue, held);
    std::vector<float> mono(3, 9.0f);
    fill_f32(mono, 1, queue);
    ASSERT_EQ(mono.size(), 3u);
    EXPECT_NEAR(mono[0], 0.375f, 1e-6f);
    EXPECT_NEAR(mono[1], -0.25f, 1e-6f);
    EXPECT_EQ(mono[2], 0.0f) << "an empty queue reads silence";
  }
  {
    AudioQueue queue(48000);
    hold(queue, held);
    std::vector<float> six(12, 9.0f);
    fill_f32(six, 6, queue);
    // Each 6-channel frame carries a held pair in its first two slots and silence in the other
    // four.
    const std::vector<float> expected = {0.5f, 0.25f, 0, 0, 0, 0, -0.5f, 0.0f, 0, 0, 0, 0};
    for (std::size_t i = 0; i < six.size(); ++i) EXPECT_NEAR(six[i], expected[i], 1e-6f) << i;
  }
  {
    AudioQueue queue(48000);
    hold(queue, held);
    std::vector<std::uint16_t> stereo(4, 1);
    // Four samples at 3 channels make one frame: 0.5 maps to 49151 and 0.25 to 40959, while the
    // third channel and the leftover sample get 0x8000.
    fill_u16(stereo, 3, queue);  // one whole 3-channel frame and one sample of a partial frame
    EXPECT_EQ(stereo, (std::vector<std::uint16_t>{49151, 40959, 0x8000, 0x8000}));
  }
  {
    AudioQueue queue(48000);
    hold(queue, held);
    std::vector<float> zero_channels(2, 9.0f);
    fill_f32(zero_channels, 0, queue);  // a device reporting no channels is taken as mono
    EXPECT_NEAR(zero_channels[0], 0.375f, 1e-6f);
  }
}

TEST(DeviceFill, EmptyQueueIsSilenceInEachFormat) {
  AudioQueue queue(48000);
  std::vector<float> f32(4, 9.0f);
  fill_f32(f32, 2, queue);
  EXPECT_EQ(f32, std::vector<float>(4, 0.0f));
  std::vector<std::int16_t> i16(4, 9);
  fill_i16(i16, 2, queue);
  EXPECT_EQ(i16, std::vector<std::int16_t>(4, 0));
  std::vector<std::uint16_t> u16(6, 9);
  fill_u16(u16, 1, queue);
  // Mono reads each empty frame as silence. Six channels in a six-sample buffer make one frame
  // whose every slot is silence.
  EXPECT_EQ(u16, std::vector<std::uint16_t>(6, 0x8000));
  std::vector<std::uint16_t> u16_stereo(6, 9);
  fill_u16(u16_stereo, 6, queue);
  EXPECT_EQ(u16_stereo, std::vector<std::uint16_t>(6, 0x8000));
}

}  // namespace
}  // namespace orv2::audio_output
