// One frame of the player's physics: pipes, abilities, the cells under the body, landing,
// walls, jumping, vertical and horizontal motion, pipe entry, hurt, items and fireballs.

#include "core/player/movement.hpp"
#include "core/player/player_sim.hpp"

namespace orv2::player {

void PlayerSim::step(const joypad::FrameInput& input, bool a_pressed, bool b_pressed,
                     const level_docs::LayoutView& layout) {
  const StepInput in{input, a_pressed, b_pressed, layout};

  if (timer > 0) --timer;
  push_direction = 0;
  x_delta = 0;
  pushed = 0;

  if (travel_pipe(*this, in)) return;
  pipe_state = 0;

  use_abilities(*this, in);
  const std::uint8_t hazard_hurt = test_body_cells(*this, in);
  land(*this, in);
  push_out_of_walls(*this, in);
  duck_and_pound(*this, in);
  jump(*this, in);
  flap_ears(*this, in);
  move_vertically(*this, in);
  steer(*this, in);
  apply_friction(*this);
  move_horizontally(*this, in);
  clamp_to_view(*this);
  advance_animation(*this,
                    (auto_walk != 0 || flags != 0) ? 1 : 1 + (in.held(joypad::FrameInput::kB) ? 1 : 0));
  enter_pipe(*this, in);
  take_hurt(*this, hazard_hurt);
  const std::uint8_t item_taken = take_item(*this);
  throw_fireball(*this, in, item_taken);
  move_fireballs(*this, in);
  list_fireballs(*this);
}

void PlayerSim::set_character(std::uint8_t character, CharacterTable table) {
  character_flag = (table && character == 1) ? 1 : 0;
  character_table = std::move(table);
}

}  // namespace orv2::player
