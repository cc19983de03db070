/*
 * Formats hex numbers with a lower-case "0x" and upper-case digits. `quoted` puts text in double
 * quotes, escaping quote, backslash, LF, CR and tab the same way in both modes. The remaining
 * control bytes are written in the form the chosen `Escapes` asks for.
 */
#include "core/text/format.hpp"

namespace orv2::text {

std::string hex_prefixed(std::uint64_t value, int width) {
  // Sets the digit count to the width minus the two prefix characters, at least 1. For example,
  // width 4 gives 2 digits ("0x0A"), and width 0 gives "0x7" for 7. A larger value is never cut:
  // 0x1FF at width 4 is "0x1FF".
  const int digits = width > 2 ? width - 2 : 1;
  return fmt::format("0x{:0{}X}", value, digits);
}

std::string quoted(std::string_view text, Escapes escapes) {
  std::string out = "\"";
  // Reading each byte as unsigned makes bytes 0x80 and up compare above 0x20, so UTF-8 sequences
  // pass through unchanged.
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // `continue` skips the mode-specific handling below for the five shared escapes.
    switch (c) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      default:
        break;
    }
    if (escapes == Escapes::Json) {
      if (c == '\b') {
        out += "\\b";
      } else if (c == '\f') {
        out += "\\f";
      } else if (byte < 0x20) {
        out += fmt::format("\\u{:04x}", byte);
      } else {
        out += c;
      }
    } else if (c == '\0') {
      out += "\\0";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += fmt::format("\\u{{{:x}}}", byte);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace orv2::text
