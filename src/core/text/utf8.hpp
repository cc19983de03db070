#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orv2::text {

// The offset of the first byte that starts no valid UTF-8 sequence (overlong forms, surrogates
// and code points past U+10FFFF are invalid), or none when all of it is UTF-8.
std::optional<std::size_t> first_invalid_utf8(std::span<const std::uint8_t> bytes);

inline bool is_utf8(std::string_view text) {
  return !first_invalid_utf8(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The text with every byte that starts no valid UTF-8 sequence replaced by U+FFFD, for showing
// names that are not valid text.
std::string replace_invalid_utf8(std::string_view text);

}  // namespace orv2::text
