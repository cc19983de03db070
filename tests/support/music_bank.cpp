#include "tests/support/music_bank.hpp"

#include <stdexcept>

namespace orv2::test {

// Builds synthetic music banks in a zero-filled vector of kMusicBankSize bytes, addressed by
// console address through MusicBank::offset_of. add() advances a cursor from kFirstFree and
// refuses to run past kFreeEnd. put() and the setters write at fixed places and ignore the cursor.
// Words are little-endian throughout.
MusicBankBuilder::MusicBankBuilder() : bytes_(audio::kMusicBankSize, 0) {}

std::uint16_t MusicBankBuilder::add(std::initializer_list<std::uint8_t> bytes) {
  return add(std::span<const std::uint8_t>(bytes.begin(), bytes.size()));
}

std::uint16_t MusicBankBuilder::add(std::span<const std::uint8_t> bytes) {
  // kFreeEnd is exclusive: with next_ at 0x59FE, two bytes fit and three throw std::length_error.
  if (next_ + bytes.size() > kFreeEnd) {
    throw std::length_error("music bank fixture: free space used up");
  }
  const std::uint16_t address = next_;
  put(address, bytes);
  next_ = static_cast<std::uint16_t>(next_ + bytes.size());
  return address;
}

std::uint16_t MusicBankBuilder::add_list(std::initializer_list<std::uint16_t> entries) {
  std::vector<std::uint8_t> bytes;
  for (const std::uint16_t entry : entries) {
    bytes.push_back(static_cast<std::uint8_t>(entry & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(entry >> 8));
  }
  return add(bytes);
}

void MusicBankBuilder::put(std::uint16_t address, std::span<const std::uint8_t> bytes) {
  const std::size_t offset = audio::MusicBank::offset_of(address);
  // Addresses below 0x4000 lie outside the bank and are rejected, as are writes that would run
  // past its end.
  if (address < 0x4000 || offset + bytes.size() > bytes_.size()) {
    throw std::out_of_range("music bank fixture: address outside the bank");
  }
  std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
}

void MusicBankBuilder::put_word(std::uint16_t address, std::uint16_t word) {
  const std::array<std::uint8_t, 2> bytes{static_cast<std::uint8_t>(word & 0xFF),
                                          static_cast<std::uint8_t>(word >> 8)};
  put(address, bytes);
}

void MusicBankBuilder::set_period(std::uint8_t note, std::uint16_t period) {
  // The note byte indexes single bytes, so note 4 writes table bytes 4 and 5.
  put_word(static_cast<std::uint16_t>(0x4000 + audio::kPeriodTableOffset + note), period);
}

void MusicBankBuilder::set_noise_instrument(std::uint8_t index, std::uint8_t envelope, std::uint8_t length,
                                            std::uint8_t polynomial, std::uint8_t control) {
  const std::size_t base = audio::kNoiseInstrumentOffset + index;
  bytes_.at(base) = envelope;
  // The byte at base + 1 is left untouched.
  bytes_.at(base + 2) = length;
  bytes_.at(base + 3) = polynomial;
  bytes_.at(base + 4) = control;
}

void MusicBankBuilder::set_release(std::uint8_t selector, std::uint8_t envelope) {
  // Selector 1 writes the table's first byte.
  bytes_.at(audio::kReleaseEnvelopeOffset + static_cast<std::uint8_t>(selector - 1)) = envelope;
}

void MusicBankBuilder::set_song(std::uint8_t id, const SongHeader& header) {
  const std::uint16_t address = audio::song_address(id);
  // A zero address means the id has no song.
  if (address == 0) {
    throw std::out_of_range("music bank fixture: no such song");
  }
  bytes_.at(audio::MusicBank::offset_of(address)) = header.transpose;
  // The 13-byte header holds the transpose at +0, the length tables at +1 and +3, and the four
  // list words at +5 to +12.
  put_word(static_cast<std::uint16_t>(address + 1), header.length_table);
  put_word(static_cast<std::uint16_t>(address + 3), header.fast_length_table);
  for (std::size_t i = 0; i < header.lists.size(); ++i) {
    put_word(static_cast<std::uint16_t>(address + 5 + 2 * i), header.lists[i]);
  }
}

std::span<const std::uint8_t, audio::kMusicBankSize> MusicBankBuilder::bytes() const {
  return std::span<const std::uint8_t, audio::kMusicBankSize>(bytes_.data(), audio::kMusicBankSize);
}

}  // namespace orv2::test
