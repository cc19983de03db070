#pragma once

// An attract demo's recorded buttons: pairs of (joypad byte, repeat count), consumed one frame
// at a time. Buttons 0xFF end the tape; a pair with repeat 0 gives no frame.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace orv2::front_end {

inline constexpr std::size_t kDemoTapeBytes = 256;
inline constexpr std::uint8_t kDemoTapeEnd = 0xFF;

// One frame of a tape.
struct DemoFrame {
  std::uint8_t buttons = 0;  // the joypad byte held
  std::uint8_t pressed = 0;  // buttons not held in the tape's previous frame

  bool operator==(const DemoFrame&) const = default;
};

struct DemoTape {
  std::array<std::uint8_t, kDemoTapeBytes> tape{};  // the pairs; repeat bytes count down in place
  std::uint64_t position = 0;                       // offset of the current pair, even, 0..256
  std::uint8_t last_buttons = 0;                    // the buttons of the previous frame

  // A tape of the first 256 bytes given; fewer are padded with zeros.
  static DemoTape make(std::span<const std::uint8_t> bytes);

  // The next frame's buttons, or none once the tape has ended.
  std::optional<DemoFrame> read_frame();

  bool operator==(const DemoTape&) const = default;
};

}  // namespace orv2::front_end
