#pragma once

// The music bank: the game's 16384-byte block of song data, addressed as the console addresses
// it (bank window 0x4000-0x7FFF), and the song table that the program carries.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orv2::audio {

inline constexpr std::size_t kMusicBankSize = 16384;

// Fixed places in the bank, as offsets into the block.
inline constexpr std::size_t kPeriodTableOffset = 0x1AF4;      // period words by note byte
inline constexpr std::size_t kNoiseInstrumentOffset = 0x1C06;  // noise instruments by index
inline constexpr std::size_t kReleaseEnvelopeOffset = 0x1CAC;  // release envelopes by selector

inline constexpr std::uint8_t kSongCount = 42;

// The console address of each song's 13-byte header; index 0 is song 1.
inline constexpr std::array<std::uint16_t, kSongCount> kSongTable = {
    0x605C, 0x601F, 0x5E88, 0x69EB, 0x779B, 0x5F74, 0x5CB3,  // songs 1-7
    0x7178, 0x64B6, 0x5CB3, 0x651F, 0x6869, 0x5DB4, 0x6AC7,  // songs 8-14
    0x68F2, 0x5EE9, 0x6B45, 0x69B3, 0x6CF2, 0x6E9B, 0x708F,  // songs 15-21
    0x7103, 0x71A6, 0x7AD7, 0x696D, 0x76B1, 0x770C, 0x7838,  // songs 22-28
    0x7879, 0x7988, 0x7A38, 0x66AE, 0x73E1, 0x7572, 0x75D5,  // songs 29-35
    0x66A1, 0x73D4, 0x7565, 0x75C8, 0x7EC6, 0x5CB3, 0x5CB3,  // songs 36-42
};

// The header address of a song 1-42 (0 for any other id).
constexpr std::uint16_t song_address(std::uint8_t song_id) {
  return song_id >= 1 && song_id <= kSongCount ? kSongTable[song_id - 1] : 0;
}

// Reads of the bank. Nothing here fails: a read outside the block gives 0 (or the default the
// caller names), which is how the sequencer treats damaged or foreign data.
class MusicBank {
 public:
  explicit MusicBank(std::span<const std::uint8_t, kMusicBankSize> bytes);

  // The block offset of a console address; addresses below the window read offset 0.
  static constexpr std::size_t offset_of(std::uint16_t address) {
    return address < 0x4000 ? 0 : static_cast<std::size_t>(address - 0x4000);
  }

  // The byte at a console address, or `fallback` when the address lies past the block.
  std::uint8_t byte_at(std::uint16_t address, std::uint8_t fallback = 0) const {
    return byte_at_offset(offset_of(address), fallback);
  }
  // The little-endian word at a console address; 0 unless both bytes lie inside the block.
  std::uint16_t word_at(std::uint16_t address) const { return word_at_offset(offset_of(address)); }

  std::uint8_t byte_at_offset(std::size_t offset, std::uint8_t fallback = 0) const {
    return offset < bytes_.size() ? bytes_[offset] : fallback;
  }
  std::uint16_t word_at_offset(std::size_t offset) const;

  // The 16 bytes at a console address, when all of them lie inside the block.
  bool pattern_at(std::uint16_t address, std::array<std::uint8_t, 16>& out) const;

  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;  // always kMusicBankSize bytes
};

}  // namespace orv2::audio
