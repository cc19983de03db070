#pragma once

// The behaviour bytes behaviours use as counters, the ranges the object system clears, and the
// byte arithmetic of the console's object code.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/objects/object_slot.hpp"

namespace orv2::objects {

// Slot byte offsets that behaviours use as counters.
inline constexpr std::size_t kByteStep = 16;   // step counter of the knocked motion and tables
inline constexpr std::size_t kByteCycle = 26;  // picture-cycle counter
inline constexpr std::size_t kByteTimer = 28;  // run timer

// Zeroes bytes first..last (inclusive) of the slot image.
inline void clear_slot_bytes(ObjectSlot& s, std::size_t first, std::size_t last) {
  std::memset(reinterpret_cast<std::uint8_t*>(&s) + first, 0, last - first + 1);
}

inline std::uint8_t lo8(int v) {
  return static_cast<std::uint8_t>(v & 0xFF);
}
inline std::uint16_t lo16(int v) {
  return static_cast<std::uint16_t>(v & 0xFFFF);
}

}  // namespace orv2::objects
