/*
 * Splits a palette token into its palette and shade numbers, and refuses any token of 12 or more.
 */
#include "core/video/picture.hpp"

namespace orv2::video {

std::expected<TokenPair, std::string> palette_token_split(std::uint8_t token) {
  if (token >= kTokenCount) {
    return std::unexpected(std::string("invalid palette pixel token"));
  }
  // The high bits give the palette and the low two bits the shade, so token 7 gives palette 1,
  // shade 3.
  return TokenPair{static_cast<std::uint8_t>(token >> 2), static_cast<std::uint8_t>(token & 3)};
}

}  // namespace orv2::video
