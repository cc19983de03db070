/*
 * Decodes each little-endian colour word into its three channels, adds the channel amounts with
 * clamping and packs the result again with bit 15 clear. fade_palette turns a level into a number
 * of steps and calls the shift with them, and white_palette_block writes 0x7FFF words without
 * reading the input's values.
 */
#include "vivid/palette_shift.hpp"

#include <algorithm>

namespace orv2::vivid {
namespace {

std::uint16_t shifted_channel(unsigned value, std::int16_t amount) {
  // The sum is taken in int, so negative amounts clamp at 0 instead of wrapping.
  return static_cast<std::uint16_t>(std::clamp(static_cast<int>(value) + amount, 0, 31));
}

}  // namespace

std::vector<std::uint8_t> shift_rgb555_channels(std::span<const std::uint8_t> bytes, std::int16_t red,
                                                std::int16_t green, std::int16_t blue) {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size() & ~std::size_t{1});
  // The loop stops at i + 1 < size, so a lone last byte is never read.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned word = bytes[i] | static_cast<unsigned>(bytes[i + 1]) << 8;
    const auto r = shifted_channel(word & 0x1F, red);
    const auto g = shifted_channel((word >> 5) & 0x1F, green);
    const auto b = shifted_channel((word >> 10) & 0x1F, blue);
    const auto shifted = static_cast<std::uint16_t>(r | g << 5 | b << 10);
    out.push_back(static_cast<std::uint8_t>(shifted));
    out.push_back(static_cast<std::uint8_t>(shifted >> 8));
  }
  return out;
}

std::vector<std::uint8_t> fade_palette(std::span<const std::uint8_t> bytes, std::uint8_t level) {
  // Only this branch keeps an odd byte count; every other level drops the last odd byte.
  if (level == 0) return std::vector<std::uint8_t>(bytes.size(), 0);
  // Level 48: (16 + 15) / 16 = 1 step (red -16, green and blue -4). Level 47: 32 / 16 = 2. Level
  // 1: 78 / 16 = 4, enough to zero red.
  const int steps = (std::max(64 - static_cast<int>(level), 0) + 15) / 16;
  return shift_rgb555_channels(bytes, static_cast<std::int16_t>(-16 * steps), static_cast<std::int16_t>(-4 * steps),
                               static_cast<std::int16_t>(-4 * steps));
}

std::vector<std::uint8_t> white_palette_block(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out(bytes.size() & ~std::size_t{1});
  for (std::size_t i = 0; i < out.size(); i += 2) {
    out[i] = 0xFF;
    out[i + 1] = 0x7F;
  }
  return out;
}

}  // namespace orv2::vivid
