/*
 * Checks the noise channel through its register writes. triggered() sets the envelope to 0xF0,
 * writes the polynomial and triggers the channel, and each test then reads the fields or steps the
 * register.
 */
#include "core/audio/noise.hpp"

#include <string>

#include <gtest/gtest.h>

namespace orv2::audio {
namespace {

NoiseChannel triggered(std::uint8_t polynomial) {
  NoiseChannel n;
  n.write(NoiseRegister::Envelope, 0xF0);
  n.write(NoiseRegister::Polynomial, polynomial);
  // 0x80 sets only the trigger bit, so the length counter stays disabled.
  n.write(NoiseRegister::Control, 0x80);
  return n;
}

TEST(Noise, LfsrSequenceInBothWidths) {
  struct Case {
    const char* name;
    std::uint8_t polynomial;
    const char* first_outputs;  // '-' where the channel sounds (bit 0 clear)
    int period;                 // steps until the register state repeats
  };
  // The cycles are 2^15 - 1 and 2^7 - 1 steps long, the maximal lengths for those widths.
  const Case cases[] = {
      {"15-bit", 0x00, "______________--", 32767},
      {"7-bit", 0x08, "______------_---", 127},
  };
  for (const Case& c : cases) {
    NoiseChannel n = triggered(c.polynomial);
    std::string outputs;
    for (int i = 0; i < 16; ++i) {
      n.step();
      outputs += n.amplitude() != 0 ? '-' : '_';
    }
    EXPECT_EQ(outputs, c.first_outputs) << c.name;

    // The register's period, from a state inside the cycle (the 7-bit width reaches its short
    // cycle after the first few steps).
    for (int i = 0; i < 200; ++i) n.step();
    const std::uint16_t start = n.shift_register;
    int steps = 0;
    do {
      n.step();
      ++steps;
    } while (n.shift_register != start && steps < 40000);
    EXPECT_EQ(steps, c.period) << c.name;
  }
}

TEST(Noise, PeriodFromDivisorAndShift) {
  struct Case {
    std::uint8_t polynomial;
    std::uint32_t period;
  };
  // The period is the divisor shifted left by the high nibble. For example, 0x32 is code 2, giving
  // 32, shifted by 3 to give 256, and 0xF7 is 16 x 7 = 112 shifted by 15.
  for (const auto c : {Case{0x00, 8}, Case{0x01, 16}, Case{0x07, 112}, Case{0x32, 256}, Case{0xF0, 8u << 15},
                       Case{0xF7, 112u << 15}}) {
    const NoiseChannel n = triggered(c.polynomial);
    EXPECT_EQ(n.period(), c.period) << int{c.polynomial};
    // A trigger loads the timer with exactly one period.
    EXPECT_EQ(n.timer, c.period) << int{c.polynomial};
  }
}

TEST(Noise, TriggerResetsRegisterAndLength) {
  NoiseChannel n;
  n.write(NoiseRegister::Length, 0x3F);  // counter 1
  n.write(NoiseRegister::Envelope, 0x08);
  n.write(NoiseRegister::Control, 0xC0);
  EXPECT_EQ(n.enabled, 1) << "increase bit alone enables";
  EXPECT_EQ(n.length_counter, 1);
  EXPECT_EQ(n.length_enable, 1);
  // One step moves the register off 0x7FFF, so the reset on the next trigger can be seen.
  n.step();
  n.write(NoiseRegister::Length, 0x00);
  // Envelope 0x00 turns the DAC off and so disables the channel at once.
  n.write(NoiseRegister::Envelope, 0x00);
  EXPECT_EQ(n.enabled, 0);
  // 0x80 triggers without the length enable, so length_enable goes back to 0.
  n.write(NoiseRegister::Control, 0x80);
  EXPECT_EQ(n.shift_register, 0x7FFF);
  EXPECT_EQ(n.length_counter, 64);
  EXPECT_EQ(n.length_enable, 0);
  EXPECT_EQ(n.enabled, 0) << "the DAC is still off";
}

}  // namespace
}  // namespace orv2::audio
