#include "runtime/session/level_carry.hpp"

#include <algorithm>

namespace orv2::session {
namespace {

// The player bytes a level is given when it goes live; the fourth is given when it is built.
constexpr std::size_t kPlayerBytesAtGoLive = 3;

}  // namespace

void take_level_carry(const level::LevelContext& level, LevelCarry& carry) {
  carry.tile_anim = level.tile_anim;
  carry.carried_word = level.handed_on.carried_word;
  carry.status = level.handed_on.status;
}

void give_level_carry(const LevelCarry& carry, level::LevelContext& level) {
  level.tile_anim = carry.tile_anim;
  level.handed_on.carried_word = carry.carried_word;
  std::copy_n(carry.player_bytes.begin(), kPlayerBytesAtGoLive, level.player.carried.begin());
}

void take_player_bytes(const player::PlayerSim& player, LevelCarry& carry) { carry.player_bytes = player.carried; }

void give_map_carry(const map_sim::CarryBlock& block, level::LevelContext& level) {
  level.memory_image = map_sim::carry_block_records(block);
}

map_sim::CarryBlock take_map_carry(const level::LevelContext& level) {
  return map_sim::carry_block_from_records(level.memory_image);
}

}  // namespace orv2::session
