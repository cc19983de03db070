// The CastleReveal mode: the castle door sequence and where its end leads: back to the map,
// into the castle level, or to the title.

#include "runtime/session/session.hpp"
#include "runtime/session/session_frame.hpp"

namespace orv2::session {
namespace {

// The castle level's start interlude in easy mode: the door stays one frame, then the card.
constexpr std::uint16_t kCastleEasyMapFrames = 1;
constexpr std::uint16_t kCastleEasyStartLimit = 65;
// The door's extra byte: bit 0 marks the walk-away end, after which the map treats the
// arrival as handled.
constexpr std::uint8_t kExtraArrivalHandled = 0x01;

}  // namespace

void Session::step_castle_reveal(Frame& frame, castle::CastleDoor& door) {
  if (pending_start) {
    ++pending_start->counter;
    return;
  }
  std::uint8_t newly = 0;
  read_joypad(frame.input.joypad, newly);
  const castle::DoorResult result =
      door.step(newly, static_cast<std::uint8_t>(tick_count), boss_shard_byte(door.slot), progress);
  counters.stages = door.stages;
  level_carry.player_bytes[3] = door.flight_phase;
  if (result.music) sound.music_request = result.music_id;
  if (result.noise_effect) sound.noise_request = result.noise_effect_id;
  if (!result.finished) return;
  switch (result.outcome) {
    case castle::DoorOutcome::ToOverworld:
      if (castle_return.kind != 2) leave_castle_for_map(frame, result.extra);
      return;
    case castle::DoorOutcome::CastleLevel:
      enter_castle_level(frame, door, result.extra);
      return;
    case castle::DoorOutcome::Title:
      castle_return = CastleReturn{};
      castle_save_node = {};
      reset_to_title();
      return;
    case castle::DoorOutcome::Stay:
      return;
  }
}

// The map at the castle return, with a save there.
void Session::leave_castle_for_map(Frame& frame, std::uint8_t extra) {
  const CastleReturn back = castle_return;
  castle_return.kind = 2;
  const std::span<const std::uint8_t> records = assets.node_records.bytes();
  auto map = room_map_with_counters();
  map->progress = progress;
  map->node = back.node;  // the screen's arrival rules read the node
  map->enter_screen(back.screen, back.secret_exit, records);
  map->node = back.node;
  map->set_node(back.node, records);
  if (back.kind == 1) map->walk.command = back.map_byte;
  if ((extra & kExtraArrivalHandled) != 0) map->arrival_handled = 1;
  enter_mode(std::move(map));
  if (castle_save_node.flag != 0) {
    store_save(frame, save_record_at_node(castle_save_node.value));
  } else {
    store_save(frame, save_slot_record());
  }
  castle_save_node = {};
}

void Session::enter_castle_level(Frame& frame, const castle::CastleDoor& door, std::uint8_t level_id) {
  const castle::CastleDoor kept = door;  // begin_level drops the door with the mode
  if (auto started = begin_level(level_id, 0); !started) {
    // The door has faded out: rather than stay on a dark screen, play goes back to the map
    // the castle was entered from (the hub when no return was kept).
    frame.out.messages.push_back(started.error());
    if (castle_return.kind == 2) castle_return = CastleReturn{map_sim::kHub, 0, 0, 0, 0};
    leave_castle_for_map(frame, 0);
    return;
  }
  if (auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state)) {
    player::PlayerSim& player = (*level)->player;
    player.map_node = castle_return.node;
    player.progress = progress;
    player.stage_counter = counters.stages;
    player.carried[3] = level_carry.player_bytes[3];
  }
  castle_return = CastleReturn{};
  castle_save_node = {};
  if (easy_mode == 0) return;
  auto start = std::make_unique<PendingLevelStart>();
  start->level = std::move(std::get<std::unique_ptr<level::LevelContext>>(state));
  start->kind = 1;
  start->map_frames = kCastleEasyMapFrames;
  start->limit = kCastleEasyStartLimit;
  start->level_id = level_id;
  pending_start = std::move(start);
  enter_mode(kept);
}

}  // namespace orv2::session
