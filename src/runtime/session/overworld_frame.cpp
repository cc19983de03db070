// The Overworld mode's frame: the interludes the console game played between the map and its
// rooms and levels, the hub's animated tiles, and the map step with what its result asks for
// (music, effects, saves, the castle door and level starts).

#include <fmt/format.h>

#include "core/castle/castle_door.hpp"
#include "runtime/session/session.hpp"
#include "runtime/session/session_frame.hpp"

namespace orv2::session {
namespace {

// Frames without map steps after a bell room was entered from a level.
constexpr std::uint16_t kRoomPauseFrames = 7;
// The bell-room exit's length by the screen its deferred clear leads to.
constexpr std::uint16_t kBellExitToHub = 84;
// Zone 1 and other zones differ by one frame; step_map picks one of the three from
// deferred_clear_screen.
constexpr std::uint16_t kBellExitToZone1 = 58;
constexpr std::uint16_t kBellExitElsewhere = 59;
// The hub's arrival pause: the room music on its 20th frame, the end after its 32nd.
constexpr std::uint16_t kArrivalMusicFrame = 19;
// The counter runs from 0; the interlude ends on the frame where counter + 1 exceeds 31, so the
// 32nd.
constexpr std::uint16_t kArrivalLastFrame = 31;
constexpr std::uint8_t kHubMusic = 6;
// A bell room's state from which its exit starts.
constexpr std::uint8_t kBellRoomDone = 10;
// The level start interlude: without and with the colour presentation.
constexpr std::uint16_t kPlainStartLimit = 73;
// Each colour variant is 12 frames shorter, the same gap as the transition fade's 48 and 36.
constexpr std::uint16_t kPlainStartLimitColour = 61;
constexpr std::uint16_t kEasyStartLimit = 137;
constexpr std::uint16_t kEasyStartLimitColour = 125;
constexpr std::uint16_t kEasyMapFrames = 50;
constexpr std::uint16_t kEasyMapFramesColour = 38;

}  // namespace

map_sim::MapData Session::map_data() const {
  return {assets.map_nodes.bytes(), assets.walk_table.bytes(), assets.node_records.bytes()};
}

void Session::build_hub_tiles() {
  hub_tiles = render::AnimatedTiles::make(assets.map_tiles.tileset(0));
}

void Session::apply_map_carry(map_sim::MapSim& map) const {
  map.apply_carry_block(map_carry);
}

// Applies any pending carry first, so the band clock starts from the carried value. The map's
// clock is handed to the tiles, stepped and written back, so the map keeps the animation's phase;
// if the tiles cannot be built the clock stays as it was.
void Session::step_hub_tiles(map_sim::MapSim& map) {
  if (map.carry_applied == 0) apply_map_carry(map);
  if (!hub_tiles) build_hub_tiles();
  if (!hub_tiles) return;
  std::uint8_t& counter = map.clocks.counters[map_sim::anim::kBandClock];
  hub_tiles->set_phase(counter);
  hub_tiles->step();
  counter = hub_tiles->phase();
}

void Session::begin_map_transition(const map_sim::MapSim& snapshot, std::uint8_t direction,
                                   std::uint8_t screen_after) {
  transition.reset();
  // The snapshot is the map before the step that asked for the walk, so the old screen can be
  // drawn and walked while the live map already holds the new one.
  transition = MapTransition{.snapshot = snapshot.copy_without_scripts(),
                             .counter = 0,
                             .limit = presentation ? kTransitionFadeColour : kTransitionFade,
                             .entering = static_cast<std::uint8_t>(snapshot.screen == map_sim::kHub ? 1 : 0),
                             .direction = direction};
  room_music = {1, screen_after};
  // Leaving for a zone stops the music and drops the hub's tiles; heading to the hub rebuilds them
  // and asks for no music, since the arrival interlude started at the walk's end requests it.
  if (screen_after != map_sim::kHub) {
    hub_tiles.reset();
    sound.music_request = audio::kStopMusic;
  } else {
    build_hub_tiles();
    sound.music_request = 0;
  }
}

std::uint8_t Session::deferred_clear_screen() const {
  const map_sim::MapSim* map = overworld();
  // With no pending clear or no overworld, the hub; otherwise the player is rebuilt from the map
  // to read the exit's zone.
  if (deferred_clear.flag == 0 || map == nullptr) return map_sim::kHub;
  const PlayerFromMap built =
      player_from_map(*map, deferred_clear.node, deferred_clear.secret_exit, assets.map_nodes.bytes());
  return built.exit.has_zone != 0 ? built.exit.zone : map_sim::kHub;
}

void Session::apply_deferred_clear(map_sim::MapSim& map) {
  // Cleared first so the clear is applied once. The rebuilt player's exit then places the map: the
  // bell room is dropped, progress and arrival state copied, the zone entered at the exit's node,
  // and save_due set for step_map to store.
  deferred_clear.flag = 0;
  const PlayerFromMap built =
      player_from_map(map, deferred_clear.node, deferred_clear.secret_exit, assets.map_nodes.bytes());
  const player::LevelExit& exit = built.exit;
  map.room.reset();
  map.progress = built.player.progress;
  map.arrival_handled = built.player.arrival_handled;
  map.node = exit.node;
  map.enter_screen(exit.has_zone != 0 ? exit.zone : map_sim::kHub, deferred_clear.secret_exit,
                   assets.node_records.bytes());
  map.set_node(exit.node, assets.node_records.bytes());
  if (exit.has_route != 0) map.walk.command = exit.route;
  if (exit.clear_state != 0) map.save_due = 1;
}

void Session::step_overworld(Frame& frame, map_sim::MapSim& map) {
  // Interludes are checked in a fixed order and each returns, so at most one of them runs per
  // frame; a room pause or bell exit that ends falls through to the next check on the same frame.
  std::uint8_t newly = 0;
  // A level waits for its start interlude while the map keeps animating.
  if (pending_start) {
    ++pending_start->counter;
    // The counter still rises every frame, but the map animates only for the first
    // animated_frames; this function returns every frame while a start is pending.
    if (pending_start->counter < animated_frames(*pending_start)) {
      if (map.screen == map_sim::kHub) {
        step_hub_tiles(map);
      } else {
        map.advance_band_scroll();
      }
    }
    return;
  }
  if (transition) {
    // The joypad is read each walk frame but its result is unused, so nothing held reaches the
    // map.
    read_joypad(frame.input.joypad, newly);
    if (transition->entering != 0 && transition->counter < transition->limit) {
      step_hub_tiles(map);
    } else {
      transition->walking_map(map).advance_band_scroll();
    }
    // Taken before step, since the transition is reset once the walk ends.
    const bool walked_out = transition->entering == 0;
    if (transition->step(map, frame.input.divider)) {
      transition.reset();
      if (walked_out) {
        interludes.arrival = {1, 0};
        sound.music_request = audio::kStopMusic;
      }
    } else if (transition->entering != 0 && transition->counter == transition->limit) {
      if (const std::uint8_t music = room_music_of(map.screen); music != 0) sound.music_request = music;
    }
    return;
  }
  if (interludes.room_pause.flag != 0) {
    if (interludes.room_pause.counter < kRoomPauseFrames) {
      read_joypad(frame.input.joypad, newly);
      ++interludes.room_pause.counter;
      return;
    }
    interludes.room_pause.flag = 0;
  }
  if (interludes.bell_room_exit.flag != 0) {
    Interlude& exit = interludes.bell_room_exit;
    if (exit.counter < interludes.bell_room_exit_limit) {
      read_joypad(frame.input.joypad, newly);
      // On the way to the hub the tiles move on step 60 and on steps 70 to 83 only.
      const std::uint16_t before = exit.counter++;
      if (interludes.bell_room_exit_limit == kBellExitToHub && (before == 60 || before >= 70)) step_hub_tiles(map);
      return;
    }
    exit.flag = 0;
    if (deferred_clear.flag != 0) apply_deferred_clear(map);
  }
  if (interludes.arrival.flag != 0) {
    previous.joypad_byte = joypad::joypad_byte(frame.input.joypad);
    const std::uint16_t c = interludes.arrival.counter;
    // The tiles move on counter 0 and from counter 20 on, staying still through frames 1 to 19
    // while the music starts on 19.
    if (c < 1 || c > kArrivalMusicFrame) step_hub_tiles(map);
    interludes.arrival.counter = static_cast<std::uint16_t>(c + 1);
    if (c == kArrivalMusicFrame) sound.music_request = kHubMusic;
    // On counter 31 the tiles step a second time before the interlude ends.
    if (c + 1 > kArrivalLastFrame) {
      step_hub_tiles(map);
      interludes.arrival.flag = 0;
    }
    return;
  }
  step_map(frame, map);
}

// The normal map frame: one MapSim step and what its result asks for.
void Session::step_map(Frame& frame, map_sim::MapSim& map) {
  std::uint8_t newly = 0;
  const std::uint8_t held = read_joypad(frame.input.joypad, newly);
  map.zone[map_sim::zone_byte::kFrameByte] = frame_byte;
  map.zone[map_sim::zone_byte::kWandererBias] = 0;
  if (map.carry_applied == 0) apply_map_carry(map);
  // Copied before the step so a transition starts from the map as it was.
  const map_sim::MapSim before = map.copy_without_scripts();
  const map_sim::MapStepResult result = map.step({held, newly, frame.input.divider}, map_data());
  // Kept current after every step, so a map built later can take the same bytes through
  // apply_map_carry.
  map_carry = map.carry_block();
  if (result.transition) {
    begin_map_transition(before, result.direction, map.screen);
    return;
  }
  // Starts the exit once, when a bell room's state reaches done; its length depends on where the
  // deferred clear will lead.
  if (interludes.bell_room_exit.flag == 0 && map.screen >= map_sim::kFirstBellRoom && map.room &&
      map.room->game.state >= kBellRoomDone) {
    const std::uint8_t next = deferred_clear_screen();
    interludes.bell_room_exit = {1, 0};
    interludes.bell_room_exit_limit = next == map_sim::kHub ? kBellExitToHub
                                      : next == 1           ? kBellExitToZone1
                                                            : kBellExitElsewhere;
  }
  if (map.room) {
    counters.lives = map.lives;
    counters.power_up = map.room_index;
    counters.coins_low = map.coins_low;
    counters.coins_high = map.coins_high;
  }
  // A new screen restarts the arrival interlude and returns, so this frame's effects, saves and
  // level start are skipped.
  if (result.screen_entered) {
    sound.music_request = audio::kStopMusic;
    interludes.arrival = {1, 0};
    build_hub_tiles();
    return;
  }
  if (result.music) sound.music_request = result.music_id;
  if (result.effect) {
    // An effect on a frame that requests music goes to frame.deferred_pulse instead of the pulse
    // request.
    if (sound.music_request == 0) {
      sound.pulse_request = result.effect_id;
    } else {
      frame.deferred_pulse = result.effect_id;
    }
  }
  if (map.screen != map_sim::kHub) {
    hub_tiles.reset();
    map.advance_band_scroll();
  } else {
    step_hub_tiles(map);
  }
  // save_due is cleared before storing, so one request stores one save.
  if (map.save_due != 0 || result.save) {
    map.save_due = 0;
    store_save(frame, map.to_save_slot(counters.lives, counters.stages, level_carry.fifth_save_byte));
  }
  if (result.begin_level) activate_level(frame, map, result);
}

// A level or the castle door started from a node of the map.
void Session::activate_level(Frame& frame, map_sim::MapSim& map, const map_sim::MapStepResult& result) {
  if (result.level_id == kCastleLevelId) {
    castle::CastleDoor door = castle::CastleDoor::make(castle::shard_bytes_of(map.progress));
    door.stages = counters.stages;
    progress = map.progress;
    // The castle return keeps the map's screen and node, with no secret exit or route.
    castle_return = CastleReturn{map.screen, map.node, 0, 0, 0};
    enter_mode(door);
    return;
  }
  auto level = build_level(result.level_id, result.level_progress);
  if (!level) {
    frame.out.messages.push_back(fmt::format("failed to load level {}: {}", result.level_id, level.error()));
    // The node's action stopped the map's music; the map goes on with it.
    sound.music_request = room_music_of(map.screen);
    return;
  }
  sound.music_request = audio::kStopMusic;
  const bool colour = presentation != nullptr;
  auto start = std::make_unique<PendingLevelStart>();
  start->level = std::move(*level);
  start->kind = easy_mode != 0 ? 1 : 0;
  // Easy mode adds map frames to the interlude; colour shortens both counts. Example: easy with
  // colour gives 38 map frames and a limit of 125; plain without colour gives 0 and 73.
  start->map_frames = start->kind == 1 ? (colour ? kEasyMapFramesColour : kEasyMapFrames) : 0;
  start->limit = start->kind == 1 ? (colour ? kEasyStartLimitColour : kEasyStartLimit)
                                  : (colour ? kPlainStartLimitColour : kPlainStartLimit);
  start->level_id = result.level_id;
  pending_start = std::move(start);
}

}  // namespace orv2::session
