#pragma once

// Pieces of message text whose forms the fmt library writes differently.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace orv2::text {

// "0x" then upper-case hexadecimal digits, zero-padded so that the whole text, prefix included,
// is at least `width` characters: hex_prefixed(10, 4) is "0x0A", hex_prefixed(0x1234, 6) "0x1234".
// (fmt's "{:#06X}" would write an upper-case "0X".)
std::string hex_prefixed(std::uint64_t value, int width);

// How `quoted` writes the control characters other than line feed, carriage return and tab.
enum class Escapes {
  Message,  // for messages and the error line: \0, the others as \u{1b} (DEL too)
  Json,     // a JSON string: \b, \f, the others as \u001b
};

// A text in double quotes with quotes, backslashes and control characters escaped (\" \\ \n \r
// \t, the rest by `escapes`); every other byte is kept, so UTF-8 stays UTF-8.
std::string quoted(std::string_view text, Escapes escapes = Escapes::Message);

// A list written as "[a, b]" with each element formatted by "{}".
template <class Range>
std::string bracketed(const Range& items) {
  return fmt::format("[{}]", fmt::join(items, ", "));
}

// A list of texts, each quoted: ["a", "b"].
template <class Range>
std::string bracketed_quoted(const Range& items) {
  std::string out = "[";
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ", ";
    first = false;
    out += quoted(std::string_view(item));
  }
  return out + "]";
}

}  // namespace orv2::text
