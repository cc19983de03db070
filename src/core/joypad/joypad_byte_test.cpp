/*
 * Checks that each button sets only its own bit of the joypad byte, that all eight buttons
 * together give 0xFF, and that newly_pressed drops buttons that were already held in the previous
 * frame.
 */
#include "core/joypad/joypad_byte.hpp"

#include <gtest/gtest.h>

namespace orv2::joypad {
namespace {

TEST(JoypadByte, EachButtonHasItsBit) {
  struct Case {
    bool Joypad::*button;
    std::uint8_t bit;
  };
  const Case cases[] = {{&Joypad::a, 0x01},     {&Joypad::b, 0x02},     {&Joypad::select, 0x04},
                        {&Joypad::start, 0x08}, {&Joypad::right, 0x10}, {&Joypad::left, 0x20},
                        {&Joypad::up, 0x40},    {&Joypad::down, 0x80}};
  for (const Case& c : cases) {
    Joypad held;
    // A member pointer picks the one button to set, so each case starts from a Joypad with every
    // other button released.
    held.*c.button = true;
    EXPECT_EQ(joypad_byte(held), c.bit) << int(c.bit);
  }
  EXPECT_EQ(joypad_byte(Joypad{true, true, true, true, true, true, true, true}), 0xFF);
  // Held A|Up is 0x41 and the previous byte Up|B is 0x42, so 0x41 & ~0x42 leaves 0x01: Up was
  // already held, and B, now released, does not count.
  EXPECT_EQ(newly_pressed(kPadA | kPadUp, kPadUp | kPadB), kPadA);
}

}  // namespace
}  // namespace orv2::joypad
