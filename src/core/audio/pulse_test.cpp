/*
 * Checks the pulse channel through its register writes: triggered() writes the sweep, envelope and
 * frequency and then triggers. The tests read the fields after a number of steps, envelope clocks,
 * sweep clocks or length clocks.
 */
#include "core/audio/pulse.hpp"

#include <string>

#include <gtest/gtest.h>

#include "core/audio/channel_units.hpp"

namespace orv2::audio {
namespace {

PulseChannel triggered(std::uint8_t sweep, std::uint8_t envelope, std::uint16_t frequency) {
  PulseChannel p;
  p.write(PulseRegister::Sweep, sweep);
  p.write(PulseRegister::Envelope, envelope);
  p.write(PulseRegister::FrequencyLow, static_cast<std::uint8_t>(frequency & 0xFF));
  // 0x80 sets the trigger bit alongside the top three frequency bits, leaving the length counter
  // disabled.
  p.write(PulseRegister::FrequencyHigh, static_cast<std::uint8_t>(0x80 | (frequency >> 8)));
  return p;
}

TEST(Pulse, EachDutyPatternOverEightSteps) {
  struct Case {
    std::uint8_t duty_register;
    const char* drawn;  // amplitude after each of 8 steps from a trigger, '-' high
  };
  // A trigger leaves the position where it was (0), so the first step plays position 1.
  const Case cases[] = {
      {0x00, "______-_"},
      {0x40, "______--"},
      {0x80, "____----"},
      {0xC0, "------__"},
  };
  for (const Case& c : cases) {
    PulseChannel p = triggered(0x00, 0xF0, 0x400);
    // The duty is written after the trigger; its top two bits select the pattern.
    p.write(PulseRegister::DutyLength, c.duty_register);
    std::string drawn;
    for (int i = 0; i < 8; ++i) {
      p.step();
      // '?' marks an amplitude that is neither 0 nor full.
      drawn += p.amplitude() == 15 ? '-' : (p.amplitude() == 0 ? '_' : '?');
    }
    EXPECT_EQ(drawn, c.drawn) << "duty register " << int{c.duty_register};
  }
}

TEST(Pulse, TriggerLoadsTimerLengthAndVolume) {
  PulseChannel p;
  p.write(PulseRegister::DutyLength, 0x80);  // length load 0: counter 64
  p.write(PulseRegister::Envelope, 0xA0);
  p.write(PulseRegister::FrequencyLow, 0xD6);
  // 0xC6 triggers, enables the length counter and supplies the top bits 6, giving frequency 0x6D6.
  p.write(PulseRegister::FrequencyHigh, 0xC6);
  EXPECT_EQ(p.frequency, 0x6D6);
  EXPECT_EQ(p.enabled, 1);
  EXPECT_EQ(p.volume, 10);
  EXPECT_EQ(p.length_enable, 1);
  EXPECT_EQ(p.length_counter, 64);
  EXPECT_EQ(p.timer, 8192u - 4u * 0x6D6);
  EXPECT_EQ(p.period(), 8192u - 4u * 0x6D6);
  EXPECT_EQ(p.sweep_timer, 8);  // sweep period 0 reloads as 8
}

TEST(Pulse, EnvelopeWritesAndTheDac) {
  struct Case {
    const char* name;
    std::uint8_t envelope;
    std::uint8_t enabled;
    std::uint8_t volume;
  };
  const Case cases[] = {
      {"envelope 0x00 turns the DAC off at once", 0x00, 0, 0},
      {"envelope 0x08 keeps the channel at volume 0", 0x08, 1, 0},
      {"a new volume applies at once", 0x70, 1, 7},
  };
  for (const Case& c : cases) {
    PulseChannel p = triggered(0x00, 0xF0, 0x400);
    ASSERT_EQ(p.enabled, 1);
    p.write(PulseRegister::Envelope, c.envelope);
    EXPECT_EQ(p.enabled, c.enabled) << c.name;
    EXPECT_EQ(p.volume, c.volume) << c.name;
  }
  // Triggering with the DAC off leaves the channel off; with the increase bit it plays from 0.
  EXPECT_EQ(triggered(0x00, 0x00, 0x400).enabled, 0);
  EXPECT_EQ(triggered(0x00, 0x08, 0x400).enabled, 1);
}

TEST(Pulse, EnvelopeRisesAndFallsWithinRange) {
  struct Case {
    std::uint8_t envelope;
    int clocks;
    std::uint8_t volume;
  };
  // The high nibble is the start volume, bit 3 makes the volume rise, and the low three bits are
  // the period. For example, 0xF3 steps every 3 clocks, so 9 clocks take it from 15 to 12.
  const Case cases[] = {
      {0xF3, 2, 15},                                // period 3: no step yet
      {0xF3, 3, 14},  {0xF3, 9, 12}, {0x21, 5, 0},  // falls to 0 and stays
      {0x19, 4, 5},                                 // rises by one a clock
      {0xE9, 10, 15},                               // stops at 15
      {0xF0, 20, 15},                               // period 0: no envelope
  };
  for (const Case& c : cases) {
    PulseChannel p = triggered(0x00, c.envelope, 0x400);
    for (int i = 0; i < c.clocks; ++i) clock_envelope(p);
    EXPECT_EQ(p.volume, c.volume) << "envelope " << int{c.envelope} << " after " << c.clocks;
  }
}

TEST(Pulse, SweepOverflowDisablesChannel) {
  struct Case {
    const char* name;
    std::uint8_t sweep;
    std::uint16_t frequency;
    int clocks;
    std::uint8_t enabled;
    std::uint16_t frequency_after;
  };
  // Worked values: 0x13 is period 1 with shift 3, so 0x200 + 0x40 = 0x240. 0x19 falls by half on
  // each clock: 0x400, 0x200, 0x100, 0x080.
  const Case cases[] = {
      {"trigger checks the first step: 0x700 + 0x380 > 2047", 0x51, 0x700, 0, 0, 0x700},
      {"shift 0 never overflows", 0x50, 0x7FF, 0, 1, 0x7FF},
      {"a step to 0x600 whose next step overflows", 0x11, 0x400, 1, 0, 0x600},
      {"shift 2: a step to 0x780 whose next step overflows", 0x12, 0x600, 1, 0, 0x780},
      {"rising within range", 0x13, 0x200, 1, 1, 0x240},
      {"sweep period 2 waits a clock", 0x23, 0x200, 1, 1, 0x200},
      {"falling never overflows", 0x19, 0x400, 3, 1, 0x080},
      {"sweep period 0 changes nothing", 0x01, 0x200, 4, 1, 0x200},
  };
  for (const Case& c : cases) {
    PulseChannel p = triggered(c.sweep, 0xF0, c.frequency);
    for (int i = 0; i < c.clocks; ++i) p.clock_sweep();
    EXPECT_EQ(p.enabled, c.enabled) << c.name;
    EXPECT_EQ(p.frequency, c.frequency_after) << c.name;
  }
  // A shift written after the trigger: the step itself overflows and the frequency stays.
  PulseChannel p = triggered(0x10, 0xF0, 0x700);
  p.write(PulseRegister::Sweep, 0x11);
  p.clock_sweep();
  EXPECT_EQ(p.enabled, 0);
  EXPECT_EQ(p.frequency, 0x700);
  EXPECT_EQ(p.shadow_frequency, 0x700);
}

TEST(Pulse, LengthRunsOutOnlyWhenEnabled) {
  PulseChannel p;
  // 0x3D is a load of 61, so the counter is 64 - 61 = 3.
  p.write(PulseRegister::DutyLength, 0x3D);  // counter 3
  p.write(PulseRegister::Envelope, 0xF0);
  p.write(PulseRegister::FrequencyHigh, 0x80);  // length disabled
  for (int i = 0; i < 10; ++i) clock_length(p);
  EXPECT_EQ(p.enabled, 1);
  EXPECT_EQ(p.length_counter, 3);

  // 0x40 sets the length enable without the trigger bit, so the counter runs from 3 without a
  // reload.
  p.write(PulseRegister::FrequencyHigh, 0x40);  // enable without a retrigger
  clock_length(p);
  clock_length(p);
  EXPECT_EQ(p.enabled, 1);
  clock_length(p);
  EXPECT_EQ(p.enabled, 0);
  EXPECT_EQ(p.length_counter, 0);
  // A trigger after the counter ran out gives the full length.
  p.write(PulseRegister::FrequencyHigh, 0xC0);
  EXPECT_EQ(p.length_counter, 64);
}

}  // namespace
}  // namespace orv2::audio
