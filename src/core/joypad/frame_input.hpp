#pragma once

// One frame's buttons as the level sees them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace orv2::joypad {

// The eight console buttons held this frame, in the console's joypad order.
struct Joypad {
  bool right = false;
  bool left = false;
  bool up = false;
  bool down = false;
  bool a = false;
  bool b = false;
  bool start = false;
  bool select = false;

  bool operator==(const Joypad&) const = default;
};

// 16 bytes: 0..7 held buttons (0/1) right, left, up, down, A, B, Start, Select; 8..11 zero;
// 12..15 A, B, Start, Select pressed this frame.
struct FrameInput {
  std::array<std::uint8_t, 16> bytes{};

  enum Held : std::size_t { kRight, kLeft, kUp, kDown, kA, kB, kStart, kSelect };
  enum Pressed : std::size_t { kPressedA = 12, kPressedB, kPressedStart, kPressedSelect };

  bool held(Held button) const { return bytes[button] != 0; }
  bool pressed(Pressed button) const { return bytes[button] != 0; }
  void set_held(Held button, bool on) { bytes[button] = on ? 1 : 0; }
  void set_pressed(Pressed button, bool on) { bytes[button] = on ? 1 : 0; }
  // True when exactly the listed held buttons are down and no other.
  bool only_held(std::initializer_list<Held> buttons) const;

  static FrameInput from(const Joypad& held, bool a_pressed, bool b_pressed, bool start_pressed,
                         bool select_pressed);

  bool operator==(const FrameInput&) const = default;
};

inline bool FrameInput::only_held(std::initializer_list<Held> buttons) const {
  std::array<std::uint8_t, 8> want{};
  for (const Held b : buttons) want[b] = 1;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if ((bytes[i] != 0) != (want[i] != 0)) return false;
  }
  return true;
}

inline FrameInput FrameInput::from(const Joypad& held, bool a_pressed, bool b_pressed, bool start_pressed,
                                   bool select_pressed) {
  FrameInput in;
  in.set_held(kRight, held.right);
  in.set_held(kLeft, held.left);
  in.set_held(kUp, held.up);
  in.set_held(kDown, held.down);
  in.set_held(kA, held.a);
  in.set_held(kB, held.b);
  in.set_held(kStart, held.start);
  in.set_held(kSelect, held.select);
  in.set_pressed(kPressedA, a_pressed);
  in.set_pressed(kPressedB, b_pressed);
  in.set_pressed(kPressedStart, start_pressed);
  in.set_pressed(kPressedSelect, select_pressed);
  return in;
}

}  // namespace orv2::joypad
