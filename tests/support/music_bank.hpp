#pragma once

// Builds small synthetic music banks: a zero-filled 16384-byte block with a few songs, pattern
// lists, patterns and table entries placed where the sequencer looks for them.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "core/audio/music_bank.hpp"

namespace orv2::test {

// A song's 13-byte header.
struct SongHeader {
  std::uint8_t transpose = 0;            // base transpose
  std::uint16_t length_table = 0;        // address of the normal length table
  std::uint16_t fast_length_table = 0;   // address of the fast length table
  std::array<std::uint16_t, 4> lists{};  // pattern lists of pulse 1, pulse 2, wave, noise (0 = silent)
};

class MusicBankBuilder {
 public:
  // Free space for patterns and lists, below the fixed tables and the song headers.
  static constexpr std::uint16_t kFirstFree = 0x4010;
  static constexpr std::uint16_t kFreeEnd = 0x5A00;

  MusicBankBuilder();

  // Appends bytes in the free space and returns their console address.
  std::uint16_t add(std::initializer_list<std::uint8_t> bytes);
  std::uint16_t add(std::span<const std::uint8_t> bytes);
  // Appends a pattern list of little-endian words and returns its address.
  std::uint16_t add_list(std::initializer_list<std::uint16_t> entries);
  // The address the next `add` will use (for lists that jump to themselves).
  std::uint16_t next_address() const { return next_; }

  void put(std::uint16_t address, std::span<const std::uint8_t> bytes);
  void put_word(std::uint16_t address, std::uint16_t word);

  // The period of note byte `note` at transpose 0. Words of neighbouring notes overlap, so
  // fixtures use even note bytes.
  void set_period(std::uint8_t note, std::uint16_t period);
  void set_noise_instrument(std::uint8_t index, std::uint8_t envelope, std::uint8_t length,
                            std::uint8_t polynomial, std::uint8_t control);
  void set_release(std::uint8_t selector, std::uint8_t envelope);
  // Writes the header of song 1-42 at the song table's address.
  void set_song(std::uint8_t id, const SongHeader& header);

  std::span<const std::uint8_t, audio::kMusicBankSize> bytes() const;

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint16_t next_ = kFirstFree;
};

}  // namespace orv2::test
