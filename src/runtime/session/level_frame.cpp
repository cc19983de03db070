// The Level mode: one live frame, the player's sound requests, and the ways out of the level:
// the game-over screen, the map (at a node, or through a bell room), or the castle gate.

#include <array>

#include "core/castle/shard_slots.hpp"
#include "runtime/session/session.hpp"
#include "runtime/session/session_frame.hpp"

namespace orv2::session {
namespace {

// The arrival pause on the hub after a level starts here, 20 frames in.
constexpr std::uint16_t kArrivalAfterLevel = 20;

}  // namespace

void hand_sound_status(level::LevelContext& level, audio::SoundDriver& driver) {
  level.sound_status.effect_parameter = level.objects.mailbox.kill_chain;
  driver.quiet = level.sound_status.quiet;
  driver.effect_parameter = level.sound_status.effect_parameter;
}

std::uint8_t boss_shard_byte(std::uint8_t level_id) {
  const std::optional<castle::ShardSlot> slot = castle::shard_slot_of_level(level_id);
  return slot ? slot->progress_byte : 0;
}

void Session::step_level(Frame& frame, level::LevelContext& level) {
  level.step(frame.input.joypad, frame.a_pressed, frame.b_pressed, frame.start_pressed, frame.select_pressed,
             frame.input.divider, assets.map_nodes.bytes());
  level_carry.fifth_save_byte = level.handed_on.fifth_save_byte;
  map_carry = take_map_carry(level);
  player::PlayerSim& player = level.player;
  if (player.sound_1 != 0) sound.pulse_request = player.sound_1;
  if (player.sound_2 != 0) sound.wave_request = player.sound_2;
  if (player.sound_3 != 0) sound.noise_request = player.sound_3;
  if (player.music_request != 0) sound.music_request = player.music_request;
  if (player.pause_sound != 0) sound.pause_request = player.pause_sound;
  player.sound_1 = player.sound_2 = player.sound_3 = 0;
  player.music_request = 0;
  player.pause_sound = 0;
  hand_sound_status(level, sound);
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
    take_player_bytes(player, level_carry);
    sound.music_request = screen->player.music_request;
    enter_mode(std::move(screen));
    store_save(frame, save_slot_record());
    return;
  }
  if (player.finished != 0) leave_finished_level(frame, level);
}

// A finished level hands the player on by its exit record: back to the map without a clear,
// to the castle gate with a won shard, to a bell room, or to the map at the record's node.
void Session::leave_finished_level(Frame& frame, level::LevelContext& level) {
  player::PlayerSim& player = level.player;
  take_player_bytes(player, level_carry);
  const player::LevelExit exit =
      level.exit.decided() ? level.exit : player.apply_level_clear(assets.map_nodes.bytes());
  const std::uint8_t screen = exit.has_zone != 0 ? exit.zone : map_sim::kHub;
  const std::span<const std::uint8_t> records = assets.node_records.bytes();

  if (player.exit_decided != 0 && player.level_clear != 1) {
    // Left without a clear (a life lost): the map as it was, the arrival treated as handled.
    counters.lives = player.lives;
    counters.power_up = 0;
    auto map = std::make_unique<map_sim::MapSim>(map_sim::MapSim::from_player(player));
    map->set_castle_scripts(castle_scripts);
    map->arrival_handled = 255;
    map->enter_screen(screen, player.secret_exit, records);
    map->node = exit.node;
    map->set_node(exit.node, records);
    enter_mode(std::move(map));
    if (screen == map_sim::kHub) interludes.arrival = {1, kArrivalAfterLevel};
  } else {
    counters.lives = player.lives;
    counters.coins_low = player.coins_low;
    counters.coins_high = player.coins_high;
    counters.stages = player.stage_counter;
    counters.power_up = player.power;
    if (player.castle_flag != 0) {
      enter_castle_after_boss(level, exit, screen);
    } else {
      auto map = std::make_unique<map_sim::MapSim>(map_sim::MapSim::from_player(player));
      map->set_castle_scripts(castle_scripts);
      if (exit.kind != 0) {
        place_bell_room(*map, exit.node, player.bell_room_variant);
        interludes.room_pause = {1, 0};
        deferred_clear = {1, exit.node, player.secret_exit};
        enter_mode(std::move(map));
      } else {
        map->enter_screen(screen, player.secret_exit, records);
        map->node = exit.node;
        map->set_node(exit.node, records);
        if (exit.has_route != 0) map->walk.command = exit.route;
        enter_mode(std::move(map));
        if (screen == map_sim::kHub) interludes.arrival = {1, kArrivalAfterLevel};
      }
    }
  }
  if (exit.clear_state != 0) store_save(frame, save_record_at_node(exit.previous_node));
}

// The castle gate after a boss level: the won shard flies into its slot.
void Session::enter_castle_after_boss(const level::LevelContext& level, const player::LevelExit& exit,
                                      std::uint8_t screen) {
  const player::PlayerSim& player = level.player;
  const std::uint8_t level_id = level.objects.setup.level;
  castle::CastleDoor door = castle::CastleDoor::make(castle::shard_bytes_of(player.progress));
  door.slot = level_id;
  door.flags = player.stage_progress;
  door.stages = player.stage_counter;
  door.keep_stages = 1;
  if (const std::optional<castle::ShardSlot> slot = castle::shard_slot_of_level(level_id)) {
    door.shard_bytes[slot->shard_index] = player.stage_progress;
    door.count_shards();
  }
  door.state = castle::kDoorPlacementEntry;
  progress = player.progress;
  progress[boss_shard_byte(level_id)] = player.stage_progress;
  castle_return = CastleReturn{screen, exit.node, player.secret_exit, exit.has_route, exit.route};
  castle_save_node = {1, exit.previous_node};
  enter_mode(door);
}

// The map on bell room B (odd node) or bell room A (even node) at `node`.
void Session::place_bell_room(map_sim::MapSim& map, std::uint8_t node, std::uint8_t variant) const {
  if ((node & 1) != 0) {
    map.room = bonus_room::CastleRoom::bell_room_b(assets.castle_scripts, bell_room_b_tile_map());
    map.screen = map_sim::kLastBellRoom;
  } else {
    map.room = bonus_room::CastleRoom::bell_room_a(assets.castle_scripts, variant);
    map.screen = map_sim::kFirstBellRoom;
  }
  map.node = node;
  map.clocks.counters[map_sim::anim::kFrame] = 0;
}

}  // namespace orv2::session
