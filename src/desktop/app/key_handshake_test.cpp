#include "desktop/app/key_handshake.hpp"

#include <string>
#include <string_view>
#include <vector>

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

// A press that starts a background job (Return opening the file dialog) is acknowledged only
// when the job has answered, so the script's next key (Escape) finds what the job opened; the
// frames count from then.
TEST(KeyHandshake, PressIsAcknowledgedOnceWhatItStartedHasSettled) {
  std::vector<std::string> lines;
  KeyHandshake handshake(2, [&](std::string_view line) { lines.emplace_back(line); });
  handshake.begin_frame(true);
  handshake.key_pressed("Return");
  for (int frame = 0; frame < 3; ++frame) {
    handshake.end_frame(false);
    handshake.begin_frame(true);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Ready for input"}));
  EXPECT_TRUE(handshake.waiting());
  handshake.end_frame(true);
  EXPECT_EQ(lines, (std::vector<std::string>{"Ready for input", "Key: Return"}));
  EXPECT_TRUE(handshake.waiting());
  handshake.begin_frame(true);
  handshake.key_pressed("Escape");
  handshake.end_frame(true);
  EXPECT_EQ(lines.back(), "Key: Escape");
  EXPECT_FALSE(handshake.waiting());
}

}  // namespace
}  // namespace orv2::desktop::app
