#include "runtime/session/level_carry.hpp"

namespace orv2::session {

// The level record keeps the tile animation of the carry; the other carried values have no
// counterpart in it and stay in the session as they were.
void take_level_carry(const level::LevelContext& level, LevelCarry& carry) {
  carry.tile_anim = level.tile_anim;
}

void give_level_carry(const LevelCarry& carry, level::LevelContext& level) {
  level.tile_anim = carry.tile_anim;
}

}  // namespace orv2::session
