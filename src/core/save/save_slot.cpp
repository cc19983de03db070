/*
 * Builds, checks and converts 80-byte save slots. build fills the fields and computes the 8-bit
 * additive checksum from the slot's own bytes. verify tests length, then checksum, then signature,
 * and reports the first failure. from_bytes and to_bytes bit_cast between the struct and its
 * bytes, relying on the static_assert that the struct is exactly 80 bytes.
 */
#include "core/save/save_slot.hpp"

#include <algorithm>
#include <bit>

#include <fmt/format.h>

#include "core/text/format.hpp"

namespace orv2::save {

std::uint8_t slot_checksum(std::span<const std::uint8_t> bytes) {
  std::uint8_t sum = 0;
  // The sum stops before offset 69, so the checksum byte never counts itself. A shorter span is
  // summed whole.
  for (const std::uint8_t b : bytes.first(std::min(bytes.size(), kChecksumOffset))) {
    sum = static_cast<std::uint8_t>(sum + b);
  }
  return sum;
}

SaveSlot SaveSlot::build(std::uint8_t kind, std::span<const std::uint8_t> data, std::uint8_t coins_low,
                         std::uint8_t coins_high, std::uint8_t stage_counter, std::uint8_t lives,
                         std::uint8_t fifth) {
  SaveSlot slot;
  slot.kind = kind;
  const std::size_t kept = std::min(data.size(), kSlotDataBytes);
  // Data bytes past `kept` keep their zero initialisation, which is the padding.
  std::copy_n(data.begin(), kept, slot.data.begin());
  slot.coins_low = coins_low;
  slot.coins_high = coins_high;
  slot.stage_counter = stage_counter;
  slot.lives = lives;
  slot.fifth = fifth;
  slot.signature = kSlotSignature;
  // The checksum field is still 0 when to_bytes runs, which is harmless because the sum excludes
  // offset 69.
  slot.checksum = slot_checksum(slot.to_bytes());
  return slot;
}

SaveSlot SaveSlot::make_default() {
  SaveSlot slot;
  slot.lives = kDefaultLives;
  // Bytes 0..68 of this slot add up to 5 (the lives), and the stored checksum is 2, so verify
  // always fails it.
  slot.checksum = kDefaultChecksum;
  slot.signature = kSlotSignature;
  return slot;
}

std::expected<void, std::string> SaveSlot::verify(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kMinimumSlotBytes) {
    return std::unexpected(
        fmt::format("save slot holds {} bytes; it needs at least {}", bytes.size(), kMinimumSlotBytes));
  }
  const std::uint8_t sum = slot_checksum(bytes);
  // The length check above ensures that byte 69 and the signature bytes 70..73 exist before they
  // are read.
  if (bytes[kChecksumOffset] != sum) {
    return std::unexpected(fmt::format("save slot checksum is {} but its bytes add up to {}",
                                       text::hex_prefixed(bytes[kChecksumOffset], 4),
                                       text::hex_prefixed(sum, 4)));
  }
  if (!std::equal(kSlotSignature.begin(), kSlotSignature.end(), bytes.begin() + kSignatureOffset)) {
    return std::unexpected(std::string("save slot was not written by this program"));
  }
  return {};
}

bool SaveSlot::is_valid(std::span<const std::uint8_t> bytes) {
  return verify(bytes).has_value();
}

SaveSlot SaveSlot::from_bytes(std::span<const std::uint8_t, kSlotBytes> bytes) {
  std::array<std::uint8_t, kSlotBytes> copy{};
  std::copy(bytes.begin(), bytes.end(), copy.begin());
  // The span is copied into an array first, because bit_cast needs a source object of the same
  // size as SaveSlot.
  return std::bit_cast<SaveSlot>(copy);
}

std::array<std::uint8_t, kSlotBytes> SaveSlot::to_bytes() const {
  return std::bit_cast<std::array<std::uint8_t, kSlotBytes>>(*this);
}

}  // namespace orv2::save
