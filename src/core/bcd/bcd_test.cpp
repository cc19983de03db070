#include "core/bcd/bcd.hpp"

#include <gtest/gtest.h>

namespace orv2::bcd {
namespace {

TEST(Bcd, CountsCarryAndWrapByDecimalDigits) {
  struct Case {
    std::uint8_t v, up, up_capped, down;
  };
  const Case cases[] = {
      {0x00, 0x01, 0x01, 0x99},  // down borrows out of the tens digit
      {0x08, 0x09, 0x09, 0x07},  //
      {0x09, 0x10, 0x10, 0x08},  // the units digit carries
      {0x10, 0x11, 0x11, 0x09},  // borrows into the units digit
      {0x59, 0x60, 0x60, 0x58},  //
      {0x98, 0x99, 0x99, 0x97},  //
      {0x99, 0x00, 0x99, 0x98},  // wraps, or stays when capped (lives)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(increment(c.v), c.up) << std::hex << int(c.v);
    EXPECT_EQ(increment_capped(c.v), c.up_capped) << std::hex << int(c.v);
    EXPECT_EQ(decrement(c.v), c.down) << std::hex << int(c.v);
  }
}

}  // namespace
}  // namespace orv2::bcd
