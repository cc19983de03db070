#pragma once

// The program's icon: an ember shard, a faceted orange gem on a dark round badge, drawn at any
// size. The window shows the 32 x 32 picture; the Windows executable carries it at the sizes
// desktops ask for.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv2::desktop::window {

inline constexpr int kIconSide = 32;
inline constexpr std::size_t kIconBytes = kIconSide * kIconSide * 4;

// The sides of the executable's icon group, in pixels.
inline constexpr std::array<int, 6> kIconGroupSides = {16, 32, 48, 64, 128, 256};

// The window's picture: rows top to bottom, four bytes per pixel: red, green, blue, alpha.
const std::array<std::uint8_t, kIconBytes>& app_icon_rgba();

// The same drawing `side` pixels square (1..256), in the same layout.
std::vector<std::uint8_t> draw_app_icon(int side);

}  // namespace orv2::desktop::window
