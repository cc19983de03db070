#pragma once

// The joypad byte that the map, its rooms and the fixed screens read: one bit per button in the
// console's layout. The newly pressed byte is the held byte without the previous frame's.

#include <cstdint>

namespace orv2::joypad {

inline constexpr std::uint8_t kPadA = 0x01;
inline constexpr std::uint8_t kPadB = 0x02;
inline constexpr std::uint8_t kPadSelect = 0x04;
inline constexpr std::uint8_t kPadStart = 0x08;
inline constexpr std::uint8_t kPadRight = 0x10;
inline constexpr std::uint8_t kPadLeft = 0x20;
inline constexpr std::uint8_t kPadUp = 0x40;
inline constexpr std::uint8_t kPadDown = 0x80;

}  // namespace orv2::joypad
