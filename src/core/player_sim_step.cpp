// Placeholders for the player's per-frame work. The level frame already calls them in their
// order; each leaves the record as it is until the player physics and state are written.

#include "core/objects/object_world.hpp"
#include "core/player_sim.hpp"

namespace orv2::level {

void PlayerSim::step(const FrameInput&, bool, bool, const LayoutView&) {}

PlayerPose PlayerSim::pose(std::uint8_t) {
  return {0, power};
}

void PlayerSim::step_effects() {}

void PlayerSim::collect_coin(bool) {}

void PlayerSim::tick_level_timer() {}

void PlayerSim::scripted_vertical_move(std::uint16_t) {}

void PlayerSim::absorb_object_events(ObjectWorld&, bool) {}

// Only the first rule: a second call after the exit was decided gives the plain record.
LevelExit PlayerSim::apply_level_clear(std::span<const std::uint8_t>) {
  LevelExit exit;
  exit.kind = 0;
  exit.node = map_node;
  exit_decided = 1;
  return exit;
}

void PlayerSim::set_character(std::uint8_t character, CharacterTable table) {
  character_flag = (table && character == 1) ? 1 : 0;
  character_table = std::move(table);
}

}  // namespace orv2::level
