#pragma once

// The save file: three save slots in a row, 240 bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "core/save/save_slot.hpp"

namespace orv2::save {

inline constexpr std::size_t kSlotCount = 3;
inline constexpr std::size_t kImageBytes = kSlotCount * kSlotBytes;

struct SaveImage {
  std::array<SaveSlot, kSlotCount> slots{};  // slot i at bytes 80 i .. 80 i + 79

  // The three slots of a save file of exactly 240 bytes. Any other size is refused whole: a
  // file cut short or grown is not the user's progress, and reading part of it would resume
  // from a slot built of two slots' bytes. The bytes are only read.
  static std::expected<SaveImage, std::string> from_bytes(std::span<const std::uint8_t> bytes);
  std::array<std::uint8_t, kImageBytes> to_bytes() const;

  // Copies the first 80 bytes of `record` into slot `index`; false, with nothing stored, for an
  // index above 2 or a record shorter than 80 bytes.
  bool store_slot(std::size_t index, std::span<const std::uint8_t> record);

  // Validity of the three slots as bits 0, 8 and 16, without changing them.
  std::uint32_t validity() const;
  // Replaces every slot that fails the test with the default slot; returns validity() as it
  // was before.
  std::uint32_t repair();

  bool operator==(const SaveImage&) const = default;
};

}  // namespace orv2::save
