#include "core/joypad/joypad_byte.hpp"

#include <gtest/gtest.h>

namespace orv2::joypad {
namespace {

TEST(JoypadByte, BitsInTheConsolesOrder) {
  struct Case {
    Joypad held;
    std::uint8_t byte;
  };
  const Case cases[] = {
      {Joypad{.a = true}, 0x01},     {Joypad{.b = true}, 0x02},     {Joypad{.select = true}, 0x04},
      {Joypad{.start = true}, 0x08}, {Joypad{.right = true}, 0x10}, {Joypad{.left = true}, 0x20},
      {Joypad{.up = true}, 0x40},    {Joypad{.down = true}, 0x80},  {Joypad{}, 0x00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(joypad_byte(c.held), c.byte) << int{c.byte};
    EXPECT_EQ(joypad_from_byte(c.byte), c.held) << int{c.byte};
  }
  for (unsigned b = 0; b < 256; ++b) {
    EXPECT_EQ(joypad_byte(joypad_from_byte(static_cast<std::uint8_t>(b))), b);
  }
}

}  // namespace
}  // namespace orv2::joypad
