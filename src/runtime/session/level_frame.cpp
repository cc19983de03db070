// The Level mode: one live frame, the player's sound requests, and the ways out of the level.

#include "runtime/session/session.hpp"
#include "runtime/session/session_frame.hpp"

namespace orv2::session {

void Session::step_level(Frame& frame, level::LevelContext& level) {
  level.step(frame.input.joypad, frame.a_pressed, frame.b_pressed, frame.start_pressed, frame.select_pressed,
             frame.input.divider, assets.map_nodes.bytes());
  player::PlayerSim& player = level.player;
  if (player.sound_1 != 0) sound.pulse_request = player.sound_1;
  if (player.sound_2 != 0) sound.wave_request = player.sound_2;
  if (player.sound_3 != 0) sound.noise_request = player.sound_3;
  if (player.music_request != 0) sound.music_request = player.music_request;
  if (player.pause_sound != 0) sound.pause_request = player.pause_sound;
  player.sound_1 = player.sound_2 = player.sound_3 = 0;
  player.music_request = 0;
  player.pause_sound = 0;
  take_level_carry(level, level_carry);

  if (player.game_over != 0 && (player.finished != 0 || player.timer == 0)) {
    auto screen = std::make_unique<GameOverScreen>();
    screen->player = player;
    screen->player.game_over_reset();
    screen->sprite_palette_0 = level.draw ? level.draw->obp0 : 0;
    screen->sprite_palette_1 = level.draw ? level.draw->obp1 : 0;
    counters.lives = screen->player.lives;
    counters.coins_low = screen->player.coins_low;
    counters.coins_high = screen->player.coins_high;
    counters.stages = screen->player.stage_counter;
    counters.power_up = 0;
    level_carry.fifth_save_byte = 0;
    sound.music_request = screen->player.music_request;
    enter_mode(std::move(screen));
    store_save(frame, save_slot_record());
    return;
  }
  if (player.finished != 0) return_to_map(frame, level);
}

// A finished level hands the player back to the map at the node of its exit record, saving
// when the record asks for it.
void Session::return_to_map(Frame& frame, level::LevelContext& level) {
  player::PlayerSim& player = level.player;
  const player::LevelExit exit =
      level.exit.decided() ? level.exit : player.apply_level_clear(assets.map_nodes.bytes());
  counters.lives = player.lives;
  counters.coins_low = player.coins_low;
  counters.coins_high = player.coins_high;
  counters.stages = player.stage_counter;
  counters.power_up = player.power;
  progress = player.progress;
  auto map = std::make_unique<map_sim::MapSim>(map_sim::MapSim::from_player(player));
  map->set_castle_scripts(castle_scripts);
  map->enter_screen(exit.has_zone != 0 ? exit.zone : map_sim::kHub, player.secret_exit, assets.node_records.bytes());
  map->node = exit.node;
  map->set_node(exit.node, assets.node_records.bytes());
  enter_mode(std::move(map));
  if (exit.clear_state != 0) store_save(frame, save_record_at_node(exit.previous_node));
}

}  // namespace orv2::session
