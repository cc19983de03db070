/*
 * Keeps a copy of the bank block and reads little-endian words and 16-byte patterns from it,
 * giving 0 or false instead of reading past its end.
 */
#include "core/audio/music_bank.hpp"

#include <algorithm>

namespace orv2::audio {

MusicBank::MusicBank(std::span<const std::uint8_t, kMusicBankSize> bytes)
    : bytes_(bytes.begin(), bytes.end()) {}

std::uint16_t MusicBank::word_at_offset(std::size_t offset) const {
  // Catches a word whose second byte lies outside; offset 16383 returns 0.
  if (offset + 1 >= bytes_.size()) {
    return 0;
  }
  return static_cast<std::uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
}

bool MusicBank::pattern_at(std::uint16_t address, std::array<std::uint8_t, 16>& out) const {
  const std::size_t offset = offset_of(address);
  if (offset + out.size() > bytes_.size()) {
    return false;
  }
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
  return true;
}

}  // namespace orv2::audio
