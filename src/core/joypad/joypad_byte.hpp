#pragma once

// The console's joypad byte: the eight buttons as the fixed screens, the map and the demo
// tapes read them, one bit each.

#include <cstdint>

#include "core/joypad/frame_input.hpp"

namespace orv2::joypad {

namespace pad {
inline constexpr std::uint8_t kA = 0x01;
inline constexpr std::uint8_t kB = 0x02;
inline constexpr std::uint8_t kSelect = 0x04;
inline constexpr std::uint8_t kStart = 0x08;
inline constexpr std::uint8_t kRight = 0x10;
inline constexpr std::uint8_t kLeft = 0x20;
inline constexpr std::uint8_t kUp = 0x40;
inline constexpr std::uint8_t kDown = 0x80;
}  // namespace pad

constexpr std::uint8_t joypad_byte(const Joypad& held) {
  return static_cast<std::uint8_t>((held.a ? pad::kA : 0) | (held.b ? pad::kB : 0) |
                                   (held.select ? pad::kSelect : 0) | (held.start ? pad::kStart : 0) |
                                   (held.right ? pad::kRight : 0) | (held.left ? pad::kLeft : 0) |
                                   (held.up ? pad::kUp : 0) | (held.down ? pad::kDown : 0));
}

constexpr Joypad joypad_from_byte(std::uint8_t byte) {
  return Joypad{.right = (byte & pad::kRight) != 0,
                .left = (byte & pad::kLeft) != 0,
                .up = (byte & pad::kUp) != 0,
                .down = (byte & pad::kDown) != 0,
                .a = (byte & pad::kA) != 0,
                .b = (byte & pad::kB) != 0,
                .start = (byte & pad::kStart) != 0,
                .select = (byte & pad::kSelect) != 0};
}

}  // namespace orv2::joypad
