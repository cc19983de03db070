/*
 * Reads, writes and checks the three-slot save image. from_bytes splits an exact 240-byte buffer
 * into slots, and to_bytes joins them back. validity rebuilds each slot's bytes to test it. repair
 * replaces every failing slot with the default slot, using the bits taken before any change.
 */
#include "core/save/save_image.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace orv2::save {
namespace {

// Bit of slot i in the validity word.
constexpr std::uint32_t slot_bit(std::size_t i) {
  // Slot i sets bit 8·i: slot 0 gives 0x1, slot 1 gives 0x100 and slot 2 gives 0x10000.
  return std::uint32_t{1} << (8 * i);
}

}  // namespace

std::expected<SaveImage, std::string> SaveImage::from_bytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kImageBytes) {
    return std::unexpected(fmt::format("save file must contain {} bytes (three {}-byte slots), not {}",
                                       kImageBytes, kSlotBytes, bytes.size()));
  }
  SaveImage image;
  for (std::size_t i = 0; i < kSlotCount; ++i) {
    // subspan(i·80).first<80> makes a fixed-size span. The exact-size check above keeps all three
    // slots in range.
    image.slots[i] = SaveSlot::from_bytes(bytes.subspan(i * kSlotBytes).first<kSlotBytes>());
  }
  return image;
}

std::array<std::uint8_t, kImageBytes> SaveImage::to_bytes() const {
  std::array<std::uint8_t, kImageBytes> out{};
  for (std::size_t i = 0; i < kSlotCount; ++i) {
    const auto slot = slots[i].to_bytes();
    std::copy(slot.begin(), slot.end(), out.begin() + static_cast<std::ptrdiff_t>(i * kSlotBytes));
  }
  return out;
}

bool SaveImage::store_slot(std::size_t index, std::span<const std::uint8_t> record) {
  if (index >= kSlotCount || record.size() < kSlotBytes) return false;
  // Bytes past the first 80 are ignored. The index and length checks come first, so a refusal
  // leaves the slot untouched.
  slots[index] = SaveSlot::from_bytes(record.first<kSlotBytes>());
  return true;
}

std::uint32_t SaveImage::validity() const {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < kSlotCount; ++i) {
    if (SaveSlot::is_valid(slots[i].to_bytes())) bits |= slot_bit(i);
  }
  return bits;
}

std::uint32_t SaveImage::repair() {
  const std::uint32_t before = validity();
  for (std::size_t i = 0; i < kSlotCount; ++i) {
    if (!(before & slot_bit(i))) slots[i] = SaveSlot::make_default();
  }
  return before;
}

}  // namespace orv2::save
