/*
 * Turns a byte block into text only after a UTF-8 check; failure is an invalid-data I/O error
 * naming the first bad byte offset.
 */
#include "core/assets/asset_source.hpp"

#include <fmt/format.h>

#include "core/text/utf8.hpp"

namespace orv2::assets {

std::expected<std::string, IoError> utf8_text(Bytes bytes) {
  if (const auto invalid_at = text::first_invalid_utf8(bytes)) {
    return std::unexpected(IoError::invalid_data(
        fmt::format("stream did not contain valid UTF-8 (invalid byte sequence at offset {})", *invalid_at)));
  }
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace orv2::assets
