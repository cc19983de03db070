#pragma once

// What a level keeps for the session: bytes the console game kept from one level to the next,
// the sound driver's status as the level sees it, and the memory image the map's carry-over
// block is read from. The session writes them (into a new level, and the sound status after
// each step) and reads them back; the level's own steps leave them as they are.

#include <array>
#include <cstdint>
#include <vector>

namespace orv2::level {

// Bytes the levels hand on to each other through the session.
struct HandedOnBytes {
  std::uint16_t carried_word = 0;    // a word every level continues from the last
  std::uint8_t status = 0;           // the level status byte
  std::uint8_t fifth_save_byte = 0;  // byte 68 of a save slot written while the level runs

  bool operator==(const HandedOnBytes&) const = default;
};

// The sound driver's status: two inputs the session writes into the driver before each of its
// ticks, and the byte the driver hands back after it.
struct LevelSoundStatus {
  std::uint8_t quiet = 0;             // the driver's quiet flag: master volume 0x33 while set
  std::uint8_t effect_parameter = 0;  // the driver's effect parameter: the invincible-kill chain,
                                      // copied after each step (pulse effect 16 reads 1..4)
  std::uint8_t driver_status = 0;     // the song the driver is playing after its last tick

  bool operator==(const LevelSoundStatus&) const = default;
};

// The level's working memory as 4-byte records (byte offset o lies in record o / 4 at o % 4).
using MemoryImage = std::vector<std::array<std::uint8_t, 4>>;

}  // namespace orv2::level
