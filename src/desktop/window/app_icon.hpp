#pragma once

// The window's 32 x 32 icon: an ember shard, a faceted orange gem on a dark round badge.

#include <array>
#include <cstddef>
#include <cstdint>

namespace orv2::desktop::window {

inline constexpr int kIconSide = 32;
inline constexpr std::size_t kIconBytes = kIconSide * kIconSide * 4;

// Rows top to bottom, four bytes per pixel: red, green, blue, alpha.
const std::array<std::uint8_t, kIconBytes>& app_icon_rgba();

}  // namespace orv2::desktop::window
