/*
 * Checks each register accessor on hand-picked bytes whose expected fields follow bit by bit from
 * the masks and shifts.
 */
#include "core/audio/registers.hpp"

#include <gtest/gtest.h>

namespace orv2::audio {
namespace {

TEST(SoundRegisters, BitFieldsOfEachRole) {
  // 0xDB is 1101 1011: bits 4-6 give 5, bit 3 is set, bits 0-2 give 3.
  EXPECT_EQ(sweep_period(0xDB), 5);
  EXPECT_TRUE(sweep_negate(0xDB));
  EXPECT_EQ(sweep_shift(0xDB), 3);
  EXPECT_FALSE(sweep_negate(0x77));

  EXPECT_EQ(duty_of(0xBF), 2);
  EXPECT_EQ(length_load(0xBF), 0x3F);

  EXPECT_EQ(envelope_initial_volume(0xA9), 10);
  EXPECT_TRUE(envelope_increase(0xA9));
  EXPECT_EQ(envelope_period(0xA9), 1);
  struct DacCase {
    std::uint8_t value;
    bool on;
  };
  // The DAC is on when any of bits 3-7 is set: 0x07 sets only the period bits, while 0x08 turns it
  // on with volume 0.
  for (const auto c : {DacCase{0x00, false}, DacCase{0x07, false}, DacCase{0x08, true}, DacCase{0x10, true},
                       DacCase{0xF0, true}}) {
    EXPECT_EQ(envelope_dac_on(c.value), c.on) << int{c.value};
  }

  EXPECT_TRUE(control_trigger(0x80));
  EXPECT_FALSE(control_trigger(0x7F));
  EXPECT_TRUE(control_length_enable(0x40));
  EXPECT_EQ(control_frequency_high(0xC7), 0x700);
  EXPECT_EQ(control_frequency_high(0xF9), 0x100);

  EXPECT_TRUE(wave_dac_on(0x80));
  EXPECT_FALSE(wave_dac_on(0x7F));
  EXPECT_EQ(wave_output_level(0x60), 3);
  EXPECT_EQ(wave_output_level(0x9F), 0);

  EXPECT_EQ(noise_clock_shift(0x5B), 5);
  EXPECT_TRUE(noise_width7(0x5B));
  EXPECT_EQ(noise_divisor_code(0x5B), 3);

  // 0xF3 has bit 7 set, but the left field is bits 4-6 only, so it reads 7, not 15.
  EXPECT_EQ(master_left_volume(0xF3), 7);
  EXPECT_EQ(master_right_volume(0xF3), 3);
  EXPECT_EQ(master_left_volume(0x33), 3);
}

}  // namespace
}  // namespace orv2::audio
