#pragma once

// Values the console game kept between levels: each new level continues them from the last.

#include <array>
#include <cstdint>

#include "core/level/level_context.hpp"
#include "core/level/tile_animation.hpp"

namespace orv2::session {

struct LevelCarry {
  level::TileAnimState tile_anim;           // the animated tiles' frame byte and phase
  std::uint16_t carried_word = 0;           // a word the levels hand on
  std::uint8_t status = 0;                  // the level status byte
  std::array<std::uint8_t, 4> player_bytes{};  // four player bytes kept across levels
  std::uint8_t fifth_save_byte = 0;         // byte 68 of the save slots written

  bool operator==(const LevelCarry&) const = default;
};

// Copies what a level keeps of the carry out of it (its tile-animation state).
void take_level_carry(const level::LevelContext& level, LevelCarry& carry);
// Hands the carry to a level that goes live (its tile-animation state).
void give_level_carry(const LevelCarry& carry, level::LevelContext& level);

}  // namespace orv2::session
