/*
 * Builds indented JSON text in a string, two spaces per level. Each value calls begin, which
 * writes the comma, newline and indent that separate it from the previous sibling, followed by the
 * quoted key. open and close calls track depth_ and first_, which records whether the current
 * container still has no members. Calls must be balanced, one close for each open. float_text
 * spells floats in a form JSON reads as a number.
 */
#include "desktop/settings/indented_writer.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "core/text/format.hpp"

namespace orv2::desktop::settings {

void IndentedWriter::begin(std::string_view key) {
  // At depth 0 nothing comes before the value, so the text starts with no newline.
  if (depth_ > 0) {
    if (!first_) out_ += ',';
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
  }
  first_ = false;
  // An empty key writes a bare value, as array elements and the top level need.
  if (!key.empty()) {
    out_ += text::quoted(key, text::Escapes::Json);
    out_ += ": ";
  }
}

void IndentedWriter::open_object(std::string_view key) {
  begin(key);
  out_ += '{';
  ++depth_;
  first_ = true;
}

void IndentedWriter::open_array(std::string_view key) {
  begin(key);
  out_ += '[';
  ++depth_;
  first_ = true;
}

void IndentedWriter::close(char bracket) {
  --depth_;
  // An empty container closes on its own line as {} or [].
  if (!first_) {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
  }
  out_ += bracket;
  // The closed container now counts as a member of its parent, so the next sibling gets a comma.
  first_ = false;
}

void IndentedWriter::close_object() { close('}'); }
void IndentedWriter::close_array() { close(']'); }

void IndentedWriter::text(std::string_view key, std::string_view value) {
  begin(key);
  out_ += text::quoted(value, text::Escapes::Json);
}

void IndentedWriter::boolean(std::string_view key, bool value) {
  begin(key);
  out_ += value ? "true" : "false";
}

void IndentedWriter::unsigned_number(std::string_view key, std::uint64_t value) {
  begin(key);
  out_ += fmt::format("{}", value);
}

void IndentedWriter::float_number(std::string_view key, float value) {
  begin(key);
  out_ += float_text(value);
}

void IndentedWriter::null(std::string_view key) {
  begin(key);
  out_ += "null";
}

std::string float_text(float value) {
  // JSON has no spelling for these; validated settings never hold them.
  if (!std::isfinite(value)) return "null";
  std::array<char, 64> buffer{};
  const float magnitude = std::fabs(value);
  // Plain decimals for everyday magnitudes, exponent notation far outside them.
  const bool plain = magnitude == 0.0f || (magnitude >= 1e-5f && magnitude < 1e16f);
  const auto format = plain ? std::chars_format::fixed : std::chars_format::scientific;
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
  std::string text(buffer.data(), ec == std::errc{} ? end : buffer.data());
  if (plain) {
    // Fixed notation writes 2.0f as "2"; the ".0" added here makes it "2.0".
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
  }
  // "1e-07" -> "1e-7", "1.5e+20" -> "1.5e20"
  const auto e = text.find('e');
  std::string mantissa = text.substr(0, e);
  std::string exponent = text.substr(e + 1);
  // The sign is recorded before it is stripped; leading zeros are then dropped down to one digit,
  // so "-07" becomes "-7".
  const bool negative = exponent.starts_with('-');
  if (exponent.starts_with('-') || exponent.starts_with('+')) exponent.erase(0, 1);
  while (exponent.size() > 1 && exponent.front() == '0') exponent.erase(0, 1);
  return mantissa + "e" + (negative ? "-" : "") + exponent;
}

}  // namespace orv2::desktop::settings
