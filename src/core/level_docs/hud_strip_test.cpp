/*
 * Checks the HUD strip document in both directions. A writer round trip also pins the layout of
 * the written text, and a table of inputs shows that list lengths are not limited, while every key
 * must be present and in range.
 */
#include "core/level_docs/hud_strip.hpp"

#include <gtest/gtest.h>

#include "tests/support/level_docs.hpp"

namespace orv2::level_docs {
namespace {

TEST(HudStrip, RoundTripsThroughItsWriter) {
  const HudStrip hud = test::valid_hud_strip();
  const std::string text = write_hud_strip(hud);
  // rfind at position 0 tests for a prefix: the writer puts template first, with two-space
  // indentation and one array entry per line.
  EXPECT_EQ(text.rfind("{\n  \"template\": [\n    208,", 0), 0u);
  // The three later keys appear in the order write_json sets them.
  EXPECT_NE(text.find("\"window_x\": 7,\n  \"window_y\": 136,\n  \"digit_columns\": ["), std::string::npos);
  auto read = read_hud_strip(text);
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(*read, hud);
}

TEST(HudStrip, LengthsAreFreeAndFieldsRequired) {
  struct Case {
    const char* name;
    const char* text;
    bool reads;
  };
  // The template may hold 32 entries and digit_columns twelve; neither length is checked. The
  // value 256 overflows the byte-sized window_x.
  const Case cases[] = {
      {"32-entry template",
       R"({"template": [0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31],
           "window_x": 7, "window_y": 136, "digit_columns": [2]})",
       true},
      {"twelve digit columns",
       R"({"template": [], "window_x": 7, "window_y": 136, "digit_columns": [1,2,3,4,5,6,7,8,9,10,11,12]})",
       true},
      {"extra key",
       R"({"template": [], "window_x": 7, "window_y": 136, "digit_columns": [], "x": {"y": []}})", true},
      {"missing window_y", R"({"template": [], "window_x": 7, "digit_columns": []})", false},
      {"window_x 256", R"({"template": [], "window_x": 256, "window_y": 136, "digit_columns": []})", false},
      {"template null", R"({"template": null, "window_x": 7, "window_y": 136, "digit_columns": []})", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_hud_strip(c.text).has_value(), c.reads) << c.name;
  }
}

}  // namespace
}  // namespace orv2::level_docs
