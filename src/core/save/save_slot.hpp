#pragma once

// One save slot: 80 bytes of the player's progress with an additive checksum and a signature
// that marks the slots this program wrote.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace orv2::save {

inline constexpr std::size_t kSlotBytes = 80;
inline constexpr std::size_t kSlotDataBytes = 56;
// The checksum covers bytes 0..68.
inline constexpr std::size_t kChecksumOffset = 69;
inline constexpr std::size_t kSignatureOffset = 70;
// A slot shorter than this cannot hold its signature.
inline constexpr std::size_t kMinimumSlotBytes = 75;
// "OV2S": the slot was written by this program.
inline constexpr std::array<std::uint8_t, 4> kSlotSignature{0x4F, 0x56, 0x32, 0x53};
// Lives of a fresh game.
inline constexpr std::uint8_t kDefaultLives = 0x05;
// The default slot's checksum: its bytes add up to 5, so it never validates and reads as empty.
inline constexpr std::uint8_t kDefaultChecksum = 0x02;

struct SaveSlot {
  std::uint8_t kind = 0;                            // +0  map node the game resumes at
  std::array<std::uint8_t, 7> reserved_1{};         // +1  zero
  std::array<std::uint8_t, kSlotDataBytes> data{};  // +8  the 42-byte progress block, zero-padded
  std::uint8_t coins_low = 0;                       // +64 coins, BCD tens and units
  std::uint8_t coins_high = 0;                      // +65 coins, hundreds digit
  std::uint8_t stage_counter = 0;                   // +66 cleared stages, BCD
  std::uint8_t lives = 0;                           // +67 lives, BCD
  std::uint8_t fifth = 0;                           // +68 flag handed in by the builder
  std::uint8_t checksum = 0;                        // +69 8-bit sum of bytes 0..68
  std::array<std::uint8_t, 4> signature{};          // +70 kSlotSignature
  std::array<std::uint8_t, 6> reserved_2{};         // +74 zero

  // A slot with its checksum and signature; the first 56 data bytes are kept, fewer are
  // zero-padded.
  static SaveSlot build(std::uint8_t kind, std::span<const std::uint8_t> data, std::uint8_t coins_low,
                        std::uint8_t coins_high, std::uint8_t stage_counter, std::uint8_t lives,
                        std::uint8_t fifth);
  // The empty slot: five lives and a checksum that never matches.
  static SaveSlot make_default();
  // True only for more than 74 bytes whose byte 69 is the sum of bytes 0..68 and whose bytes
  // 70..73 hold the signature.
  static bool is_valid(std::span<const std::uint8_t> bytes);
  // is_valid with the reason a slot is refused.
  static std::expected<void, std::string> verify(std::span<const std::uint8_t> bytes);

  static SaveSlot from_bytes(std::span<const std::uint8_t, kSlotBytes> bytes);
  std::array<std::uint8_t, kSlotBytes> to_bytes() const;

  bool operator==(const SaveSlot&) const = default;
};
static_assert(sizeof(SaveSlot) == kSlotBytes);

// 8-bit sum of bytes 0..68 (all of `bytes` when shorter).
std::uint8_t slot_checksum(std::span<const std::uint8_t> bytes);

}  // namespace orv2::save
