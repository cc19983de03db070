/*
 * Each case checks the offset from `first_invalid_utf8` and that `is_utf8` agrees with it.
 * Replacement is checked byte by byte.
 */
#include "core/text/utf8.hpp"

#include <string>

#include <gtest/gtest.h>

namespace orv2::text {
namespace {

TEST(Utf8, FirstInvalidSequence) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::size_t> invalid_at;
  };
  // The expected offsets point at lead bytes. In the overlong three-byte case, 2 is the E0, not
  // the 80 after it.
  const Case cases[] = {
      {"empty", "", std::nullopt},
      {"ascii", "levels/a.json", std::nullopt},
      {"two, three and four bytes", "\xC3\xA9\xE2\x86\x92\xF0\x9F\x8E\xAE", std::nullopt},
      {"lone continuation", "a\x80", 1},
      {"overlong two-byte", "\xC0\xAF", 0},
      {"overlong three-byte", "ab\xE0\x80\xAF", 2},
      {"encoded surrogate", "\xED\xA0\x80", 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"cut short at the end", "ok\xE2\x86", 2},
      {"Latin-1 byte", "caf\xE9", 3},
  };
  for (const auto& c : cases) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    EXPECT_EQ(first_invalid_utf8(std::span(data, c.bytes.size())), c.invalid_at) << c.name;
    EXPECT_EQ(is_utf8(c.bytes), !c.invalid_at.has_value()) << c.name;
  }
}

TEST(Utf8, InvalidBytesAreReplacedOneByOne) {
  EXPECT_EQ(replace_invalid_utf8("Saves/\xC3\xA9t\xC3\xA9.vq"), "Saves/\xC3\xA9t\xC3\xA9.vq");
  // Latin-1 "é", then a sequence cut short: each stray byte becomes one U+FFFD.
  EXPECT_EQ(replace_invalid_utf8("caf\xE9.vq"), "caf\xEF\xBF\xBD.vq");
  // E2 fails because its sequence is cut short, and then 86 fails alone as a lone continuation
  // byte, giving two U+FFFD.
  EXPECT_EQ(replace_invalid_utf8("a\xE2\x86"), "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace orv2::text
