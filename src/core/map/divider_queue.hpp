#pragma once

// Divider bytes recorded in advance. While the queue holds bytes, the overworld's random choices
// take them in place of the frame's divider byte, one per use, so that a recorded run replays
// exactly; the order in which the rules take them is part of their behaviour.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace orv2::map {

class DividerQueue {
 public:
  static constexpr std::size_t kCapacity = 64;

  // Appends a byte behind the ones waiting; false, changing nothing, when the queue is full.
  bool push(std::uint8_t byte);
  // The oldest waiting byte (the read position advances, wrapping at the capacity), or none.
  std::optional<std::uint8_t> take();
  // The oldest waiting byte, or `divider` when none waits.
  std::uint8_t next_or(std::uint8_t divider) { return take().value_or(divider); }
  std::size_t remaining() const { return remaining_; }
  // Read position and remaining count back to 0.
  void clear() { read_ = 0, remaining_ = 0; }

  bool operator==(const DividerQueue&) const = default;

 private:
  std::array<std::uint8_t, kCapacity> storage_{};
  std::size_t read_ = 0;       // index of the oldest waiting byte
  std::size_t remaining_ = 0;  // bytes waiting
};

}  // namespace orv2::map
