/*
 * Validates UTF-8 by reading one whole sequence at a time. `sequence_length` reports how many
 * bytes form a valid sequence at an offset, or 0. `first_invalid_utf8` steps over whole sequences,
 * so continuation bytes are never tested as lead bytes. `replace_invalid_utf8` copies valid
 * sequences and turns each failing byte into U+FFFD.
 */
#include "core/text/utf8.hpp"

namespace orv2::text {
namespace {

// The length of the valid UTF-8 sequence at `i`, or 0 when none starts there.
std::size_t sequence_length(std::span<const std::uint8_t> b, std::size_t i) {
  // Reading past the end yields 0, which fails the continuation test, so a sequence cut short is
  // rejected rather than overread.
  const auto at = [&](std::size_t k) { return i + k < b.size() ? b[i + k] : 0; };
  const auto continuation = [&](std::size_t k) { return (at(k) & 0xC0) == 0x80 && i + k < b.size(); };
  const std::uint8_t lead = b[i];
  if (lead < 0x80) return 1;
  // Leads 0xC0 and 0xC1 are left out because they could only encode ASCII overlong. Bytes
  // 0x80..0xC1 and 0xF5..0xFF as leads fall through to 0.
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const std::uint8_t second = at(1);
    // The second byte is range-checked before the continuation checks. For example, E0 80 AF is
    // rejected here, since it would encode a value below U+0800.
    if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
    if (lead == 0xED && second > 0x9F) return 0;  // surrogates
    return continuation(1) && continuation(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const std::uint8_t second = at(1);
    if (lead == 0xF0 && second < 0x90) return 0;  // overlong
    if (lead == 0xF4 && second > 0x8F) return 0;  // past U+10FFFF
    return continuation(1) && continuation(2) && continuation(3) ? 4 : 0;
  }
  return 0;
}

}  // namespace

std::optional<std::size_t> first_invalid_utf8(std::span<const std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = sequence_length(bytes, i);
    // Returns the offset of the sequence's lead byte, not the offending continuation byte:
    // "ab\xE0\x80\xAF" gives 2.
    if (n == 0) return i;
    i += n;
  }
  return std::nullopt;
}

std::string replace_invalid_utf8(std::string_view text) {
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  std::string out;
  // Reserving the input size is only a starting size: each replaced byte grows to three.
  out.reserve(text.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = sequence_length(bytes, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Only the failing lead byte is consumed before scanning resumes. A cut-short E2 86 thus
      // becomes two replacements, because 0x86 alone is also invalid.
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace orv2::text
