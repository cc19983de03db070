#pragma once

// Per-channel changes of palette blocks in the colour handheld's 15-bit format (little-endian
// words: red bits 0-4, green 5-9, blue 10-14; bit 15 always written as 0).

#include <cstdint>
#include <span>
#include <vector>

namespace orv2::vivid {

// Every whole word of `bytes` (an odd last byte is dropped) with the amounts added to its
// channels, each sum clamped to 0..31.
std::vector<std::uint8_t> shift_rgb555_channels(std::span<const std::uint8_t> bytes, std::int16_t red,
                                                std::int16_t green, std::int16_t blue);

// The castle's fade: level 0 is black; level L darkens by k = (max(64 - L, 0) + 15) / 16 steps
// of 16 red and 4 green and blue, so from 64 on the block is unchanged. Same length as `bytes`
// at level 0, whole words otherwise.
std::vector<std::uint8_t> fade_palette(std::span<const std::uint8_t> bytes, std::uint8_t level);

// The map's flash: every whole word 0x7FFF (the length rounded down to even).
std::vector<std::uint8_t> white_palette_block(std::span<const std::uint8_t> bytes);

}  // namespace orv2::vivid
