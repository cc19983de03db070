/*
 * Checks the wave channel through its public fields. After a trigger the pattern plays from the
 * low nibble of byte 0 and loops after 32 steps. The output level shifts samples down, the DAC
 * gates triggering, and the length register counts from 256 - value under clock_length.
 */
#include "core/audio/wave.hpp"

#include <array>

#include <gtest/gtest.h>

#include "core/audio/channel_units.hpp"

namespace orv2::audio {
namespace {

constexpr std::array<std::uint8_t, 16> kPattern = {0x5A, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE,
                                                   0xF0, 0x0F, 0x11, 0x22, 0x33, 0x44, 0x55, 0xE7};

// Builds a channel with kPattern loaded, the DAC on and frequency 0x734, triggered by the last
// write. level_register is the raw output-level byte: 0x00 mute, 0x20 full, 0x40 half, 0x60
// quarter, as the cases below expect.
WaveChannel playing(std::uint8_t level_register) {
  WaveChannel w;
  w.load_pattern(kPattern);
  w.write(WaveRegister::DacEnable, 0x80);
  w.write(WaveRegister::OutputLevel, level_register);
  w.write(WaveRegister::FrequencyLow, 0x34);
  w.write(WaveRegister::FrequencyHigh, 0x87);
  return w;
}

TEST(Wave, FirstSampleAfterTriggerIsLowNibbleOfByteZero) {
  WaveChannel w = playing(0x20);
  EXPECT_EQ(w.enabled, 1);
  EXPECT_EQ(w.position, 0);
  // 4096 - 2 x 1844 = 408.
  EXPECT_EQ(w.timer, 4096u - 2u * 0x734);
  EXPECT_EQ(w.amplitude(), 0);  // nothing loaded before the first step
  w.step();
  EXPECT_EQ(w.amplitude(), 0xA);
  w.step();
  EXPECT_EQ(w.amplitude(), 0x1);
  // Around the loop: position 31 is the low nibble of byte 15, then position 0 its high nibble.
  for (int i = 0; i < 29; ++i) w.step();
  // Two steps and then 29 more land on position 31.
  EXPECT_EQ(w.position, 31);
  EXPECT_EQ(w.amplitude(), 0x7);
  w.step();
  EXPECT_EQ(w.amplitude(), 0x5);
}

TEST(Wave, OutputLevelShiftsTheSample) {
  struct Case {
    std::uint8_t level_register;
    std::uint8_t amplitude;  // of sample 0xF (pattern byte 8's high nibble)
  };
  // Sample 0xF is shifted right by level - 1, which gives 15, 7 and 3, and level 0 mutes it.
  for (const auto c : {Case{0x00, 0}, Case{0x20, 15}, Case{0x40, 7}, Case{0x60, 3}}) {
    WaveChannel w = playing(c.level_register);
    while (w.position != 16) w.step();
    EXPECT_EQ(w.amplitude(), c.amplitude) << "level register " << int{c.level_register};
  }
}

TEST(Wave, DacGatesTheChannel) {
  WaveChannel off;
  off.load_pattern(kPattern);
  // The trigger comes without any DacEnable write.
  off.write(WaveRegister::FrequencyHigh, 0x80);
  EXPECT_EQ(off.enabled, 0) << "a trigger with the DAC off leaves the channel off";

  WaveChannel w = playing(0x20);
  w.step();
  w.write(WaveRegister::DacEnable, 0x00);
  EXPECT_EQ(w.enabled, 0);
  EXPECT_EQ(w.amplitude(), 0);
  w.write(WaveRegister::DacEnable, 0x80);
  EXPECT_EQ(w.enabled, 0) << "turning the DAC back on needs a trigger";
}

TEST(Wave, LengthCountsFrom256) {
  struct Case {
    std::uint8_t length_register;
    int clocks_to_stop;
  };
  // 0xFF gives 1 clock, 0x00 gives 256 and 0xC0 gives 256 - 192 = 64. The cap of 1000 ends the
  // loop if the channel never stops.
  for (const auto c : {Case{0xFF, 1}, Case{0x00, 256}, Case{0xC0, 64}}) {
    WaveChannel w;
    w.write(WaveRegister::DacEnable, 0x80);
    w.write(WaveRegister::Length, c.length_register);
    w.write(WaveRegister::FrequencyHigh, 0xC0);
    int clocks = 0;
    while (w.enabled != 0 && clocks < 1000) {
      clock_length(w);
      ++clocks;
    }
    EXPECT_EQ(clocks, c.clocks_to_stop) << "length register " << int{c.length_register};
  }
}

}  // namespace
}  // namespace orv2::audio
