#pragma once

// The joypad byte that the map, its rooms and the fixed screens read: one bit per button in the
// console's layout. The newly pressed byte is the held byte without the previous frame's.

#include <cstdint>

#include "core/joypad/frame_input.hpp"

namespace orv2::joypad {

inline constexpr std::uint8_t kPadA = 0x01;
inline constexpr std::uint8_t kPadB = 0x02;
inline constexpr std::uint8_t kPadSelect = 0x04;
inline constexpr std::uint8_t kPadStart = 0x08;
inline constexpr std::uint8_t kPadRight = 0x10;
inline constexpr std::uint8_t kPadLeft = 0x20;
inline constexpr std::uint8_t kPadUp = 0x40;
inline constexpr std::uint8_t kPadDown = 0x80;
inline constexpr std::uint8_t kPadDirections = 0xF0;

constexpr std::uint8_t joypad_byte(const Joypad& held) {
  return static_cast<std::uint8_t>((held.a ? kPadA : 0) | (held.b ? kPadB : 0) | (held.select ? kPadSelect : 0) |
                                   (held.start ? kPadStart : 0) | (held.right ? kPadRight : 0) |
                                   (held.left ? kPadLeft : 0) | (held.up ? kPadUp : 0) |
                                   (held.down ? kPadDown : 0));
}

// The buttons held now and not in the previous frame.
constexpr std::uint8_t newly_pressed(std::uint8_t held, std::uint8_t previous) {
  return static_cast<std::uint8_t>(held & ~previous);
}

}  // namespace orv2::joypad
