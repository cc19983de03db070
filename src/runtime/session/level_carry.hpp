#pragma once

// Values the console game kept between levels: each new level continues them from the last.

#include <array>
#include <cstdint>

#include "core/level/level_context.hpp"
#include "core/level/tile_animation.hpp"
#include "core/map_sim/map_sim.hpp"

namespace orv2::session {

struct LevelCarry {
  level::TileAnimState tile_anim;           // the animated tiles' frame byte and phase
  std::uint16_t carried_word = 0;           // a word the levels hand on
  std::uint8_t status = 0;                  // the level status byte
  std::array<std::uint8_t, 4> player_bytes{};  // four player bytes kept across levels
  std::uint8_t fifth_save_byte = 0;         // byte 68 of the save slots written

  bool operator==(const LevelCarry&) const = default;
};

// What a running level continues: its tile-animation state, carried word and status byte, taken
// while it runs and before it is dropped.
void take_level_carry(const level::LevelContext& level, LevelCarry& carry);
// Hands the carry to a level that goes live: the tile-animation state, the carried word and the
// first three player bytes.
void give_level_carry(const LevelCarry& carry, level::LevelContext& level);
// The four player bytes of a level that ends.
void take_player_bytes(const player::PlayerSim& player, LevelCarry& carry);

// The level's memory image holds the map's carry-over block, so that it comes back out of the
// level as it went in.
void give_map_carry(const map_sim::CarryBlock& block, level::LevelContext& level);
map_sim::CarryBlock take_map_carry(const level::LevelContext& level);

}  // namespace orv2::session
