/*
 * Turns recorded bytes into a tape and plays it one frame per call, walking (buttons, repeat)
 * pairs two bytes at a time.
 */
#include "core/front_end/demo_tape.hpp"

#include <algorithm>

namespace orv2::front_end {

DemoTape DemoTape::make(std::span<const std::uint8_t> bytes) {
  DemoTape tape;
  const std::size_t n = std::min(bytes.size(), kDemoTapeBytes);
  std::copy_n(bytes.begin(), n, tape.tape.begin());
  return tape;
}

std::optional<DemoFrame> DemoTape::read_frame() {
  while (position < kDemoTapeBytes) {
    const std::uint8_t buttons = tape[position];
    if (buttons == kDemoTapeEnd) return std::nullopt;
    // Counting down in place uses the tape up, so replaying needs a fresh make; a pair already at
    // zero is passed over.
    std::uint8_t& repeat = tape[position + 1];
    if (repeat != 0) {
      --repeat;
      const DemoFrame frame{buttons, static_cast<std::uint8_t>(buttons & ~last_buttons)};
      last_buttons = buttons;
      return frame;
    }
    position += 2;
  }
  return std::nullopt;
}

}  // namespace orv2::front_end
