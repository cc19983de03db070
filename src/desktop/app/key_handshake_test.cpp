#include "desktop/app/key_handshake.hpp"

#include <gtest/gtest.h>

namespace orv2::desktop::app {
namespace {

// Anything but plain decimal digits awaits nothing, so a stray value never makes a run wait.
TEST(KeyHandshake, CountIsReadFromPlainDigitsOnly) {
  struct Case {
    const char* value;
    std::uint32_t want;
  };
  const Case cases[] = {{"3", 3}, {"012", 12}, {"1000", 1000}, {nullptr, 0}, {"", 0},
                        {"-1", 0}, {"2a", 0},  {" 2", 0},      {"1001", 0}, {"99999999999999999999", 0}};
  for (const Case& c : cases) EXPECT_EQ(KeyHandshake::parse_count(c.value), c.want) << (c.value ? c.value : "(unset)");
}

}  // namespace
}  // namespace orv2::desktop::app
