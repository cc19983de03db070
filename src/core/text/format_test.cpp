/*
 * Checks `hex_prefixed` widths, both `quoted` escape modes, and the two list helpers, including an
 * empty list and an element holding a quote.
 */
#include "core/text/format.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orv2::text {
namespace {

TEST(TextFormat, HexPrefixedIsLowerPrefixUpperDigits) {
  struct Case {
    std::uint64_t value;
    int width;
    const char* text;
  };
  // 0x1FF at width 4 and 0xABCDE at width 6 show that width is a minimum. Width 0 still gives one
  // digit.
  const Case cases[] = {
      {0x0A, 4, "0x0A"}, {0xFF, 4, "0xFF"},     {0x1FF, 4, "0x1FF"},      {0, 6, "0x0000"},
      {0x4A2C, 6, "0x4A2C"}, {0xABCDE, 6, "0xABCDE"}, {0x7, 0, "0x7"},
  };
  for (const auto& c : cases) EXPECT_EQ(hex_prefixed(c.value, c.width), c.text) << c.value;
  // The forms fmt writes the same way stay with fmt.
  EXPECT_EQ(fmt::format("${:05X}", 0x4A2C), "$04A2C");
}

TEST(TextFormat, QuotedEscapesLikeADebugString) {
  EXPECT_EQ(quoted("plain"), "\"plain\"");
  EXPECT_EQ(quoted("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(quoted("x\ny\tz\r"), "\"x\\ny\\tz\\r\"");
  // The view is given length 2 because the literal starts with NUL.
  EXPECT_EQ(quoted(std::string_view("\0\x1b", 2)), "\"\\0\\u{1b}\"");
  EXPECT_EQ(quoted("\xC3\xA9"), "\"\xC3\xA9\"");
}

TEST(TextFormat, QuotedJsonForm) {
  struct Case {
    std::string_view text;
    const char* quoted;
  };
  // DEL stays raw in JSON mode, shown by the bare \x7f in the expected text.
  const Case cases[] = {
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\n\t\r\x01", R"("\n\t\r\u0001")"},
      {"\b\f\x1b\x7f", "\"\\b\\f\\u001b\x7f\""},
      {std::string_view("\0", 1), R"("\u0000")"},
      {"Ü→", "\"Ü→\""},
  };
  for (const auto& c : cases) EXPECT_EQ(quoted(c.text, Escapes::Json), c.quoted) << c.quoted;
}

TEST(TextFormat, Lists) {
  EXPECT_EQ(bracketed(std::vector<int>{1, 2, 3}), "[1, 2, 3]");
  EXPECT_EQ(bracketed(std::vector<int>{}), "[]");
  // The element's quote is escaped inside its own quotes.
  EXPECT_EQ(bracketed_quoted(std::vector<std::string>{"a", "b\""}), "[\"a\", \"b\\\"\"]");
}

}  // namespace
}  // namespace orv2::text
