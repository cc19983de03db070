#pragma once

// Byte access to an object slot by console offset, for the behaviour bytes that have no name of
// their own (16, 24..31) and for the ranges the object system clears.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/objects/object_slot.hpp"

namespace orv2::objects {

// Slot byte offsets that behaviours use as counters.
inline constexpr std::size_t kByteStep = 16;   // step counter of the knocked motion and tables
inline constexpr std::size_t kByteCycle = 26;  // picture-cycle counter
inline constexpr std::size_t kByteTimer = 28;  // run timer

// Byte i (0..31) of the slot image, in place.
inline std::uint8_t& slot_byte(ObjectSlot& s, std::size_t i) {
  return reinterpret_cast<std::uint8_t*>(&s)[i];
}
inline std::uint8_t slot_byte(const ObjectSlot& s, std::size_t i) {
  return reinterpret_cast<const std::uint8_t*>(&s)[i];
}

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

// Two-digit BCD + 1; 99 + 1 = 00.
inline std::uint8_t bcd_increment(std::uint8_t v) {
  int low = (v & 0x0F) + 1;
  int high = v >> 4;
  if (low >= 10) {
    low = 0;
    ++high;
  }
  if (high >= 10) high = 0;
  return static_cast<std::uint8_t>(high << 4 | low);
}

}  // namespace orv2::objects
